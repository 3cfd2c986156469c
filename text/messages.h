#pragma once
// The two languages a person can read the converter in. Every text the
// converter and its windows show is written in Chinese where it is made;
// the front ends turn it into English, line by line, through one table of
// message pairs (Chinese template, English template) when English is
// chosen. Chinese is the text as made, byte for byte.
#include <optional>
#include <string>
#include <string_view>

#include "text/log.h"

namespace corvane {

enum class Language { kChinese, kEnglish };

// "zh" or "en" (the command line's --lang and the window's setting);
// nothing for any other word.
std::optional<Language> LanguageNamed(std::string_view code);
std::string_view LanguageCode(Language language);

// The text in the language: unchanged for Chinese; for English each line
// (lines end at '\n') turned by the first pair of the table whose Chinese
// template it matches, and a warning line ("警告: " and a sentence of a
// warning kind, then its cases) by the kind's English sentence. In a
// template %D matches a whole number and %S any text; the English template
// takes them in the same order. A line no pair matches stays as it is.
std::string Translate(std::string_view text, Language language);

// A log that passes every line on in the language.
class TranslatingLog : public LogSink {
 public:
  TranslatingLog(LogSink& out, Language language) : out_(out), language_(language) {}
  void Append(std::string_view line) override;

 private:
  LogSink& out_;
  Language language_;
};

// Whether the text holds a Chinese, Japanese or Korean character (UTF-8),
// or full-width punctuation: what an English text must not hold.
bool HasCjkCharacter(std::string_view text);

}  // namespace corvane
