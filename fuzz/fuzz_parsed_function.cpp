// Feeds arbitrary text to the expression evaluator and checks it against a reference evaluator of
// its own, written the usual way (tokens and recursive descent) with the evaluator's grouping:
// a-b-c is a-(b+c), a/b/c is a/(b*c), a^b^c is a^(b^c) and -a-b is -(a+b).
//
// - Parsing and evaluating any text never crashes nor reads or writes outside the node arrays.
// - An expression the reference reads (decimal numbers, X, Y, Z, PI, E, the functions, the four
//   operators, ^ and parentheses) parses without error when it needs at most 127 nodes, and is
//   refused as too complex when it needs more.
// - Its value is the reference's value bit for bit; a floating-point fault is reported exactly
//   when the reference's value is not finite.

#include "texttools/uParsedFunction.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace
{

class TReference
{
public:
    explicit TReference(std::string text)
        : m_text(std::move(text))
    {
    }

    // Nothing when the text is not in the reference's grammar.
    std::optional<double> Value()
    {
        // Only plain spaces are removed before parsing, so "1 2" reads as the number 12 and a tab
        // leaves the text outside the grammar.
        std::erase(m_text, ' ');
        const auto value = Sum();
        // The whole text must be consumed: "1)" parses a Sum of 1 but stops before the ")", so the
        // text is refused.
        if (!value || m_at != m_text.size())
            return std::nullopt;
        return value;
    }
    int Nodes() const { return m_nodes; }
    int Literals() const { return m_literals; }
    bool Faulted() const { return m_faulted; }

private:
    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    // Marks a fault only when finite operands give a non-finite result, e.g. 1/0 or LN(0); a value
    // that is already infinite or NaN passes through without a new mark.
    double Check(double value, double a, double b = 0)
    {
        if (!std::isfinite(value) && std::isfinite(a) && std::isfinite(b))
            m_faulted = true;
        return value;
    }

    std::optional<double> Sum()
    {
        // A leading minus negates the whole first segment and counts as one node: "-1-2" gives
        // segment [1, 2] and the value -(1+2) = -3.
        const bool negated = Peek() == '-';
        if (negated) {
            ++m_at;
            ++m_nodes;
        }
        // Segments between the "+" signs, each a list of products between "-" signs.
        std::vector<std::vector<double>> segments(1);
        // For "a-b+c-d" the segments become [a, b] and [c, d]. A product is always pushed before a
        // new segment opens or the loop ends, so no segment is ever empty.
        while (true) {
            const auto product = Product();
            if (!product)
                return std::nullopt;
            segments.back().push_back(*product);
            // A "-" continues the segment, a "+" starts the next one.
            if (Peek() == '+')
                segments.emplace_back();
            else if (Peek() != '-')
                break;
            // Each binary "+" or "-" consumed here counts as one node.
            ++m_at;
            ++m_nodes;
        }
        std::vector<double> values;
        for (size_t i = 0; i < segments.size(); ++i) {
            const std::vector<double>& segment = segments[i];
            // The first segment of a negated Sum is summed whole and then negated. Later segments
            // are their head minus the sum of the rest, so "a-b-c" is a-(b+c).
            if (i == 0 && negated) {
                const double rest = RightSumChecked(segment, 0);
                values.push_back(Check(-rest, rest));
            } else if (segment.size() == 1) {
                values.push_back(segment[0]);
            } else {
                const double rest = RightSumChecked(segment, 1);
                values.push_back(Check(segment[0] - rest, segment[0], rest));
            }
        }
        // Sums are folded from the right, a+(b+(c+d)), because floating-point addition is not
        // associative and the value is compared bit for bit.
        return RightSumChecked(values, 0);
    }
    // Needs from < values.size(). Callers pass non-empty vectors, and from is 1 only for segments
    // of two or more values.
    double RightSumChecked(const std::vector<double>& values, size_t from)
    {
        if (from + 1 == values.size())
            return values[from];
        const double rest = RightSumChecked(values, from + 1);
        return Check(values[from] + rest, values[from], rest);
    }
    double RightProductChecked(const std::vector<double>& values, size_t from)
    {
        if (from + 1 == values.size())
            return values[from];
        const double rest = RightProductChecked(values, from + 1);
        return Check(values[from] * rest, values[from], rest);
    }

    // Uses the same scheme with "*" between segments and "/" inside them: "a*b/c" gives segments
    // [a] and [b, c] and the value a*(b/c); "a/b/c" gives a/(b*c).
    std::optional<double> Product()
    {
        std::vector<std::vector<double>> segments(1);
        while (true) {
            const auto power = Power();
            if (!power)
                return std::nullopt;
            segments.back().push_back(*power);
            if (Peek() == '*')
                segments.emplace_back();
            else if (Peek() != '/')
                break;
            ++m_at;
            ++m_nodes;
        }
        std::vector<double> values;
        for (const std::vector<double>& segment : segments) {
            if (segment.size() == 1) {
                values.push_back(segment[0]);
                continue;
            }
            const double divisor = RightProductChecked(segment, 1);
            values.push_back(Check(segment[0] / divisor, segment[0], divisor));
        }
        return RightProductChecked(values, 0);
    }

    // The recursion on the exponent makes "^" right-associative: 2^3^2 = 2^9 = 512. The base is
    // only a Primary, so "-2^2" is -(2^2) = -4 through Sum's negation.
    std::optional<double> Power()
    {
        const auto base = Primary();
        if (!base || Peek() != '^')
            return base;
        ++m_at;
        ++m_nodes;
        const auto exponent = Power();
        if (!exponent)
            return std::nullopt;
        return Check(std::pow(*base, *exponent), *base, *exponent);
    }

    std::optional<double> Primary()
    {
        const char c = Peek();
        // Parentheses add no node; only the Sum inside them is counted.
        if (c == '(') {
            ++m_at;
            const auto value = Sum();
            if (!value || Peek() != ')')
                return std::nullopt;
            ++m_at;
            return value;
        }
        // Reads digits with an optional "." and fraction, so "1." is accepted. A letter, "(" or
        // second "." right after it refuses the text, as in "2X", "2(" or "1.2.3".
        if (c >= '0' && c <= '9') {
            const size_t start = m_at;
            while (Peek() >= '0' && Peek() <= '9')
                ++m_at;
            if (Peek() == '.') {
                ++m_at;
                while (Peek() >= '0' && Peek() <= '9')
                    ++m_at;
            }
            if (std::isalpha(static_cast<unsigned char>(Peek())) || Peek() == '(' || Peek() == '.')
                return std::nullopt;
            ++m_nodes;
            ++m_literals;
            // strtod reads exactly the digits scanned above, and each literal counts as one node.
            return std::strtod(m_text.substr(start, m_at - start).c_str(), nullptr);
        }
        // Names are uppercased, so "sin" and "SIN" are the same function.
        std::string name;
        while (std::isalpha(static_cast<unsigned char>(Peek())))
            name.push_back(char(std::toupper(static_cast<unsigned char>(m_text[m_at++]))));
        if (name.empty())
            return std::nullopt;
        // A name without "(" is a variable or constant. X, Y and Z get the same values the
        // evaluator is given in LLVMFuzzerTestOneInput. A digit or "." right after the name, as in
        // "X2", refuses the text.
        if (Peek() != '(') {
            if (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.')
                return std::nullopt;
            ++m_nodes;
            if (name == "X")
                return 1.5;
            if (name == "Y")
                return -2.25;
            if (name == "Z")
                return 0.5;
            if (name == "PI")
                return std::numbers::pi;
            if (name == "E")
                return std::numbers::e;
            return std::nullopt;
        }
        // A function's argument is a full Sum, and the call itself counts as one node.
        ++m_at;
        const auto argument = Sum();
        if (!argument || Peek() != ')')
            return std::nullopt;
        ++m_at;
        ++m_nodes;
        const double a = *argument;
        double r = 0;
        if (name == "SQR")
            r = a * a;
        else if (name == "SQRT")
            r = std::sqrt(a);
        else if (name == "SIN")
            r = std::sin(a);
        else if (name == "COS")
            r = std::cos(a);
        else if (name == "TAN")
            r = std::tan(a);
        else if (name == "COT")
            r = 1 / std::tan(a);
        else if (name == "EXP")
            r = std::exp(a);
        else if (name == "LN")
            r = std::log(a);
        else if (name == "TRUNC")
            r = std::trunc(a);
        else if (name == "ROUND")
            r = std::nearbyint(a);
        else if (name == "ASIN")
            r = std::asin(a);
        else if (name == "ACOS")
            r = std::acos(a);
        else if (name == "ATAN")
            r = std::atan(a);
        else if (name == "ACOT")
            r = std::numbers::pi / 2 - std::atan(a);
        else if (name == "SINH")
            r = std::sinh(a);
        else if (name == "COSH")
            r = std::cosh(a);
        else if (name == "TANH")
            r = std::tanh(a);
        else if (name == "COTH")
            r = 1 / std::tanh(a);
        else
            return std::nullopt;
        // Flags a fault when a finite argument gives a non-finite result, e.g. SQRT(-1) gives NaN
        // and COT(0) gives infinity.
        return Check(r, a);
    }

    std::string m_text;
    // Index of the next unread character in the space-free text.
    size_t m_at = 0;
    // Node count the harness compares with TParsedFunction::cMaxNodes.
    int m_nodes = 0;
    int m_literals = 0;
    bool m_faulted = false;
};

} // namespace

// Parse and Evaluate run before the reference looks at the text, so every input checks that the
// evaluator does not crash, even text the reference refuses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TParsedFunction function;
    const int error = function.Parse(QString::fromLatin1(text.data(), qsizetype(text.size())));
    const double value = function.Evaluate(1.5, -2.25, 0.5);

    TReference reference(text);
    const std::optional<double> expected = reference.Value();
    // Text outside the reference grammar checks only that nothing crashes.
    if (!expected)
        return 0;
    // Past the node limit, the only accepted outcome is peTooComplex; the value is not compared.
    if (reference.Nodes() > TParsedFunction::cMaxNodes) {
        if (error != TParsedFunction::peTooComplex)
            std::abort();
        return 0;
    }
    if (error != TParsedFunction::peNone)
        std::abort();
    // Fault reports must match both ways, and a value is compared only without a fault. There a
    // NaN on both sides counts as equal, since NaN never equals itself.
    const bool faulted = function.MathError() != TParsedFunction::meNone;
    if (faulted != reference.Faulted())
        std::abort();
    if (!faulted && !(value == *expected || (std::isnan(value) && std::isnan(*expected))))
        std::abort();
    return 0;
}
