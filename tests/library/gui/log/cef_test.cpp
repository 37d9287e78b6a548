#include <string>

#include <gtest/gtest.h>

#include "cef.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string value;
    std::string escaped;
};

class CefExtension : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(CefExtension, EscapesOneValue)
{
    EXPECT_EQ(cef::extension(GetParam().value), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CefExtension,
    ::testing::Values(EscapeCase{"Plain", "Budget 2026", "Budget 2026"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"Equals", "a=b", "a\\=b"},
                      EscapeCase{"Backslash", "a\\b", "a\\\\b"},
                      // one backslash then an equals sign: three backslashes, then the sign
                      EscapeCase{"BackslashEquals", "\\=", "\\\\\\="},
                      // a name another user chose must not start a log line of its own
                      EscapeCase{"LineFeed", "x\nCEF:0|forged", "x\\nCEF:0|forged"},
                      EscapeCase{"CarriageReturn", "x\r\ny", "x\\r\\ny"},
                      EscapeCase{"PipeAndUtf8Pass", "a|b \xC3\xA9", "a|b \xC3\xA9"},
                      EscapeCase{"PercentPasses", "100%s%n", "100%s%n"}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

}  // namespace
