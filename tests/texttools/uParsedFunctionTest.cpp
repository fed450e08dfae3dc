/*
 * Tests TParsedFunction and the page command built on it. Parse returns 0 or a pe error code.
 * Evaluate takes values for x, y and z and returns 0 after a failed parse. MathError then names
 * any floating-point fault of the last evaluation. EvaluateSelectionInPage runs this on the
 * selected text of a test page: it appends "=value", or leaves the text and may show a message
 * box.
 */
#include "texttools/uParsedFunction.h"
#include "documents/uPageTestWindow.h"

#include "support/TestSupport.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

struct TValueCase {
    const char* Name;
    const char* Expression;
    double Expected;
};

class TParsedFunctionValueTest : public ::testing::TestWithParam<TValueCase>
{
};

TEST_P(TParsedFunctionValueTest, ComputesTheValue)
{
    const TValueCase& c = GetParam();
    TParsedFunction function;
    ASSERT_EQ(function.Parse(QString::fromLatin1(c.Expression)), 0) << c.Expression;
    // Here x = 2, y = 3 and z = 5. Variables ignore case, so "x*10+Y-z" is 20 + 3 - 5 = 18.
    const double value = function.Evaluate(2, 3, 5);
    EXPECT_EQ(function.MathError(), TParsedFunction::meNone);
    // The tolerance is relative, 1e-12 times the expected value, but never less than 1e-12 in
    // absolute terms, so that zero results can still be compared.
    EXPECT_NEAR(value, c.Expected, 1e-12 * std::max(1.0, std::abs(c.Expected))) << c.Expression;
}

// Among the rules shown: "^" groups from the right, so 2^3^2 is 2^9 = 512. ROUND goes to the even
// neighbour at .5. A trailing "h" reads hex and keeps its last 8 digits, and a dot in hex counts
// as a 0 digit, so "1.5h" is 0x105. Text after a number or after x is ignored, so "2(3)" is 2 and
// "xyz" is x.
INSTANTIATE_TEST_SUITE_P(
    Expressions, TParsedFunctionValueTest,
    ::testing::Values(
        TValueCase{"precedence", "1+2*3", 7}, TValueCase{"power_right_assoc", "2^3^2", 512},
        TValueCase{"division_left_to_right", "8/2/2", 2},
        TValueCase{"subtraction_left_to_right", "10-2-3", 5},
        TValueCase{"sub_then_add", "10-2+3", 11}, TValueCase{"mul_then_div", "2*6/3", 4},
        TValueCase{"div_then_mul", "8/2*4", 16}, TValueCase{"div_by_product", "8/2/2*2", 4},
        TValueCase{"leading_minus_chain", "-2-3", -5},
        TValueCase{"leading_minus_product", "-2*3-4", -10},
        TValueCase{"leading_minus_then_plus", "-2+3", 1},
        TValueCase{"minus_in_parentheses", "10-(2-3)", 11},
        TValueCase{"parenthesised_sign", "(-2)^2", 4}, TValueCase{"leading_plus", "+1+(+2)", 3},
        TValueCase{"done_when_example", "2*(3+4)^2", 98},
        TValueCase{"outer_pairs_dropped", "((1+2))*((3))", 9},
        TValueCase{"two_groups_not_one", "(1+2)*(3+4)", 21},
        TValueCase{"spaces_ignored", " 1 + 2 ", 3}, TValueCase{"functions", "SQRT(16)+sin(0)", 4},
        TValueCase{"cos", "cos(0)", 1}, TValueCase{"exp", "exp(0)", 1},
        TValueCase{"atan_pi", "ATAN(1)*4", std::numbers::pi}, TValueCase{"sqr", "sqr(3)", 9},
        TValueCase{"ln_e", "LN(E)", 1}, TValueCase{"tan", "tan(0)", 0},
        TValueCase{"cot", "cot(pi/4)", 1}, TValueCase{"acos", "acos(1)", 0},
        TValueCase{"asin", "asin(1)", std::numbers::pi / 2},
        TValueCase{"acot", "acot(1)", std::numbers::pi / 4}, TValueCase{"sinh", "sinh(0)", 0},
        TValueCase{"cosh", "cosh(0)", 1}, TValueCase{"tanh", "tanh(0)", 0},
        TValueCase{"coth", "coth(1)", 1 / std::tanh(1.0)},
        TValueCase{"nested_functions", "sqrt(sqrt(16))", 2},
        TValueCase{"round_half_even_down", "ROUND(2.5)", 2},
        TValueCase{"round_half_even_up", "ROUND(3.5)", 4},
        TValueCase{"trunc_toward_zero", "TRUNC(-2.7)", -2}, TValueCase{"hex", "FFh+1", 256},
        TValueCase{"hex_small", "10h", 16}, TValueCase{"hex_lower_digits", "ffh", 255},
        TValueCase{"hex_keeps_last_8_digits", "123456789h", 0x23456789},
        TValueCase{"hex_dot_counts_as_zero", "1.5h", 0x105}, TValueCase{"exponent", "2e3", 2000},
        TValueCase{"decimal", "1.5*2", 3}, TValueCase{"trailing_dot", "2.", 2},
        TValueCase{"digits_then_junk_ignored", "2(3)", 2}, TValueCase{"variables", "x*10+Y-z", 18},
        TValueCase{"x_whatever_follows", "xyz", 2},
        TValueCase{"constants", "pi*0+e", std::numbers::e}),
    [](const auto& info) { return std::string(info.param.Name); });

// A sign is accepted at the start or after "(", but not after an operator, so "2*-3" is refused. A
// bare function name, a dangling operator and an empty expression all give peUnknownName.
TEST(ParsedFunctionErrorTest, RefusedExpressions)
{
    const struct {
        const char* Expression;
        int Error;
    } cases[] = {
        {"(1+2", TParsedFunction::peParentheses},     {"1+2)", TParsedFunction::peParentheses},
        {"2%3", TParsedFunction::peInvalidCharacter}, {"1_2", TParsedFunction::peInvalidCharacter},
        {"FOO(1)", TParsedFunction::peUnknownName},   {"PIE", TParsedFunction::peUnknownName},
        {"sin", TParsedFunction::peUnknownName},      {"1+", TParsedFunction::peUnknownName},
        {"*3", TParsedFunction::peUnknownName},       {"2*-3", TParsedFunction::peUnknownName},
        {"()", TParsedFunction::peUnknownName},       {"", TParsedFunction::peUnknownName},
        {"1.2.3", TParsedFunction::peBadNumber},      {"1e", TParsedFunction::peBadNumber},
        {"1e-5", TParsedFunction::peBadNumber}, // the sign splits first: "1e" - 5
        {"1e999", TParsedFunction::peBadNumber},      {"ABC", TParsedFunction::peBadNumber},
    };
    for (const auto& c : cases) {
        TParsedFunction function;
        EXPECT_EQ(function.Parse(QString::fromLatin1(c.Expression)), c.Error) << c.Expression;
        // Evaluate returns 0 after a failed parse, with nothing left over from a parse that
        // failed.
        EXPECT_EQ(function.Evaluate(0, 0, 0), 0) << "a failed parse is not evaluated";
    }
}

TEST(ParsedFunctionErrorTest, TheArraysAreNeverOverrun)
{
    // 64 ones joined by "+": 127 nodes (64 constants and 63 additions) fit exactly.
    QString sum = QStringLiteral("1");
    for (int i = 1; i < 61; ++i)
        sum += QStringLiteral("+1");
    TParsedFunction function;
    ASSERT_EQ(function.Parse(sum), 0);
    // Ones summed by addition give their count: 61.
    EXPECT_EQ(function.Evaluate(0, 0, 0), 61);

    QString many = QStringLiteral("x");
    for (int i = 0; i < 63; ++i)
        many += QStringLiteral("+x");
    // 64 variables and 63 additions make 127 nodes, which are accepted. One more x adds two nodes
    // and is refused as too complex.
    ASSERT_EQ(function.Parse(many), 0) << "64 variables: 127 nodes";
    EXPECT_EQ(function.NodeCount(), 127);
    EXPECT_EQ(function.Parse(many + QStringLiteral("+x")), TParsedFunction::peTooComplex);

    QString literals = QStringLiteral("1");
    for (int i = 1; i < 123; ++i)
        literals += QStringLiteral("+1");
    EXPECT_EQ(function.Parse(literals), TParsedFunction::peTooComplex) << "123 literals";

    QString nested = QStringLiteral("1");
    // This wraps 1 in 200 nested sqr calls, and Parse refuses it as too complex. ParseErrorText
    // then describes that failure.
    for (int i = 0; i < 200; ++i)
        nested = QStringLiteral("sqr(") + nested + u')';
    EXPECT_EQ(function.Parse(nested), TParsedFunction::peTooComplex);
    EXPECT_FALSE(function.ParseErrorText().isEmpty());
}

// Poles such as ln(0), cot(0) and 0 to a negative power count as division by zero. Out-of-domain
// arguments and 0/0 count as invalid. Results too large for a double count as overflow.
TEST(ParsedFunctionErrorTest, FloatingPointFaultsAreReported)
{
    const struct {
        const char* Expression;
        TParsedFunction::TMathError Error;
    } cases[] = {
        {"1/0", TParsedFunction::meDivisionByZero},
        {"1/(2-2)", TParsedFunction::meDivisionByZero},
        {"ln(0)", TParsedFunction::meDivisionByZero},
        {"cot(0)", TParsedFunction::meDivisionByZero},
        {"0^(0-1)", TParsedFunction::meDivisionByZero},
        {"sqrt(0-1)", TParsedFunction::meInvalid},
        {"ln(0-1)", TParsedFunction::meInvalid},
        {"asin(2)", TParsedFunction::meInvalid},
        {"0/0", TParsedFunction::meInvalid},
        {"exp(1000)", TParsedFunction::meOverflow},
        {"10^400", TParsedFunction::meOverflow},
        {"1e300*1e300", TParsedFunction::meOverflow},
    };
    for (const auto& c : cases) {
        TParsedFunction function;
        ASSERT_EQ(function.Parse(QString::fromLatin1(c.Expression)), 0) << c.Expression;
        function.Evaluate(0, 0, 0);
        EXPECT_EQ(function.MathError(), c.Error) << c.Expression;
        // Every fault code has a message text.
        EXPECT_FALSE(TParsedFunction::MathErrorText(function.MathError()).isEmpty());
    }
}

class TEvaluateSelectionTest : public TIsolatedTest
{
protected:
    // Each run uses a fresh window, selects all of the text and returns what the command left on
    // the page.
    QByteArray Run(const QByteArray& text)
    {
        TTestPageWindow window;
        window.Buffer.SetUtf8Text(text);
        window.Buffer.SelectAll();
        EvaluateSelectionInPage(window.Page);
        return window.Buffer.Utf8Text().toByteArray();
    }
    TMessageBoxRecorder m_boxes;
};

// The selection is trimmed, and a comma is read as the decimal point and written back as ".". 1/3
// shows 15 significant digits. Unbalanced brackets, a stray character and an unknown name leave
// the text with no box. Division by zero and a bad number leave the text and show one box.
TEST_F(TEvaluateSelectionTest, AppendsTheValueOrLeavesTheSelection)
{
    const struct {
        QByteArray Selected;
        QByteArray Expected;
        int Boxes;
    } cases[] = {
        {"2*(3+4)^2", "2*(3+4)^2=98", 0},
        {"  1+2*3\n", "1+2*3=7", 0},
        {"1,5*2", "1.5*2=3", 0},
        {"1/3", "1/3=0.333333333333333", 0},
        {"0-0", "0-0=0", 0},
        {"(1+2", "(1+2", 0},
        {"2%3", "2%3", 0},
        {"FOO(1)", "FOO(1)", 0},
        {"1/0", "1/0", 1},
        {"1.2.3", "1.2.3", 1},
    };
    for (const auto& c : cases) {
        // The recorder is cleared before each case, so every box count belongs to one case.
        m_boxes.Boxes.clear();
        EXPECT_EQ(Run(c.Selected), c.Expected) << c.Selected.constData();
        EXPECT_EQ(m_boxes.Boxes.size(), c.Boxes) << c.Selected.constData();
    }
}

TEST_F(TEvaluateSelectionTest, TheValueUsesTheUsersDecimalSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The value follows the default locale's decimal separator and has no grouping. The selected
    // expression keeps its own dot.
    EXPECT_EQ(Run("1/4"), "1/4=0,25");
    EXPECT_EQ(Run("12345.5*2"), "12345.5*2=24691") << "no thousands separators";
    QLocale::setDefault(saved);
}

} // namespace
