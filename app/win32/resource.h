#pragma once
// Resource numbers of corvane.exe (corvane.rc).
#define CORVANE_ICON 1
#define CORVANE_LOGO_JPEG 101
#define CORVANE_BANNER_JPEG 102
#define CORVANE_BANNER_EN_JPEG 103
