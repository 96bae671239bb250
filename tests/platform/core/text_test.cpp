/*
 * Checks the text helpers: placeholder formatting, error reports, integer parsing, conversion
 * between UTF-8 and UTF-16, and JSON reading and writing. Most tests walk a table of inputs, and
 * the refused ones must fail with a set result, either an exception or an empty optional.
 */
#include "platform/core/text.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/core/format.h"
#include "platform/core/json.h"

namespace {

using core::Format;

TEST(Format, FillsPlaceholders) {
  // A width counts characters, not bytes: "中文" in {1,3} gets one space although it has six bytes.
  // D3 counts digits without the sign, so -5 gives -005.
  const std::pair<std::string, std::string> cases[] = {
      {Format("{1}{0}{1} {{0}}", "a", 'b'), "bab {0}"},
      {Format("[{0,4}|{0,-4}|{1,3}]", 12, "中文"), "[  12|12  | 中文]"},
      {Format("{0:00} {1:00} {2:D3} {3:X2}", 7, 123, -5, 10), "07 123 -005 0A"},
      {Format("{0:f1} {1:0.00} {2:F1}", 1.5f, 0.126, 10), "1.5 0.13 10.0"},
      {Format("{0} {1} {2}", 0.1f, -2.0, true), "0.1 -2 True"},
      {Format("<{0}>", std::optional<std::string>()), "<>"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Format, RefusesATextThatDoesNotMatchItsArguments) {
  // One argument is passed, so {1} is already out of range. The huge width and precision must be
  // refused, not carried out.
  for (const char* text : {"{1}", "{", "}", "{0", "{}", "{x}", "{-1}", "{0,}", "{0:Q}",
                           "{0,999999999}", "{0:F9999}"}) {
    EXPECT_THROW((void)Format(text, 1), core::FormatError) << text;
  }
}

TEST(ErrorReport, NamesKindMessageCauseAndPlace) {
  const core::IoError error("outer", std::make_exception_ptr(std::logic_error("inner")));
  const auto report = core::ErrorReport::Of(error);
  EXPECT_EQ(report.summary, "IoError: outer ---> logic_error: inner");
  EXPECT_THAT(report.trace, testing::StartsWith("at tests/platform/core/text_test.cpp:"));
}

TEST(Text, ParsesOnlyWholeIntegers) {
  EXPECT_EQ(core::ParseInteger<int>(" +12\r"), 12);
  EXPECT_EQ(core::ParseInteger<int>("-2147483648"), INT32_MIN);
  // The last text is one more than the largest 32-bit int.
  for (const char* text : {"", "+", "+-1", "1 2", "1.0", "2147483648"}) {
    EXPECT_EQ(core::ParseInteger<int>(text), std::nullopt) << text;
  }
}

TEST(Text, ConvertsToUtf16AndBack) {
  EXPECT_EQ(core::ToUtf16("aé中😀"), u"aé中😀");
  EXPECT_EQ(core::ToUtf8(u"aé中😀"), "aé中😀");
  // A stray byte, a cut sequence, an encoded surrogate and an overlong form each give one
  // replacement character, however many bytes they have.
  EXPECT_EQ(core::ToUtf16("\xFF|\xE4\xB8|\xED\xA0\x80|\xE0\x80\x80"),
            u"\uFFFD|\uFFFD|\uFFFD|\uFFFD");
  EXPECT_EQ(core::ToUtf8(std::u16string{0xD83D, u'a'}), "\uFFFDa");
}

TEST(Json, LimitsDepthButNotBracketsInTexts) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW((void)core::ParseJson(nested(core::kMaxJsonDepth)));
  EXPECT_THROW((void)core::ParseJson(nested(100'000)), core::JsonError);
  // The text starts with an escaped quote, so the brackets after it are still inside the string
  // and must not count as depth.
  EXPECT_NO_THROW((void)core::ParseJson(R"("\")" + nested(1000) + '"'));
}

TEST(Json, RefusesBadTextsWithoutQuotingThem) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the zero in the last text; a plain literal would end at
  // "{}" and be valid.
  for (const std::string& text : {R"({"token":"secret)"s, "1e999"s, ""s, "{}\0secret"s}) {
    EXPECT_THAT([&] { (void)core::ParseJson(text); },
                testing::ThrowsMessage<core::JsonError>(Not(testing::HasSubstr("secret"))));
  }
}

TEST(Json, WritesInOrderAndReplacesBadBytes) {
  EXPECT_EQ(core::WriteJson({{"b", "\xFF"}, {"a", 1}}), "{\"b\":\"\uFFFD\",\"a\":1}");
}

}  // namespace
