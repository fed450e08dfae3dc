#pragma once

// The expression evaluator of Evaluate Selection. Parse compiles an arithmetic expression into a
// flat array of nodes once; Evaluate computes it for values of the variables X, Y and Z.
//
// The compiler splits the text at operators rather than reading tokens: the leftmost operator
// outside parentheses, tried in the order + - * / ^, splits a part in two. So + and - bind
// loosest and ^ tightest, a^b^c is a^(b^c), and a-b-c and a/b/c are computed as a-(b+c) and
// a/(b*c) (the signs of the right part are exchanged). A "-" at the start of a part negates the
// whole part with its signs exchanged: -a-b is -(a+b). Numbers are decimal ("1.5", "2e3") or
// hexadecimal with a small "h" after them ("FFh", at most 8 digits); X, Y, Z, PI, E and the
// function names are read without regard to case.
//
// The arrays have fixed sizes (127 nodes; 127 constant slots, of which 5 hold X, Y, Z, pi and e):
// an expression that needs more is refused with an error, never written past them.

#include <QString>
#include <array>
#include <cstdint>
#include <string>

class TPageSource;

class TParsedFunction
{
public:
    static constexpr int cMaxNodes = 127;
    static constexpr int cMaxConstants = 127;
    static constexpr int cFirstLiteral = 6;

    enum TParseError {
        peNone = 0,
        peUnknownName = 1,      // an unknown name, or a name without an argument in parentheses
        peParentheses = 2,      // unbalanced parentheses
        peInvalidCharacter = 3, // a character outside the allowed set
        peTooComplex = 4,       // more than 127 nodes or 122 number literals
        peBadNumber = 5,        // a number that cannot be read, or one out of range
    };
    enum TMathError {
        meNone,
        meDivisionByZero, // a division, cotangent or logarithm of 0, 0 to a negative power
        meInvalid,        // a square root or logarithm of a negative number, asin(2), ...
        meOverflow,       // a result too large for a real number
    };

    // Compiles the text; on a non-zero code the nodes must not be evaluated.
    int Parse(const QString& text);
    // Stores X, Y, Z, pi and e and computes the nodes from the last to the first; node 1's value.
    // After a failed Parse: 0.
    double Evaluate(double x, double y, double z);
    // The first floating-point fault of the last Evaluate.
    TMathError MathError() const { return m_mathError; }
    int NodeCount() const { return m_nodeCount; }

    // The messages shown for parse errors 4 and 5 and for math errors (English, as the system's
    // runtime words them).
    QString ParseErrorText() const;
    static QString MathErrorText(TMathError error);

private:
    enum TOperation : std::uint8_t {
        opConstant = 0,
        opAdd = 1,
        opSubtract = 2,
        opMultiply = 3,
        opDivide = 4,
        opSqr = 5,
        opSqrt = 6,
        opPower = 7,
        opSin = 8,
        opCos = 9,
        opTan = 10,
        opCot = 11,
        opExp = 12,
        opLn = 13,
        opNegate = 14,
        opTrunc = 16,
        opRound = 17,
        opArcSin = 18,
        opArcCos = 19,
        opArcTan = 20,
        opArcCot = 21,
        opSinh = 22,
        opCosh = 23,
        opTanh = 24,
        opCoth = 25,
    };

    // Each compiles the characters [from, to) of m_text into node n; a non-zero error stops.
    int Compile(int from, int to, int n);
    int CompileTerm(int from, int to, int n);
    int CompileNumber(int from, int to, int n);
    // The next free node or constant slot; 0 when the arrays are full.
    int NewNode();
    int NewConstant(double value);
    // The leftmost position of op in [from, to) outside all parentheses; -1 for none.
    int FindOuter(char op, int from, int to) const;
    bool HasOuterOperator(int from, int to) const;
    // Exchanges a and b outside all parentheses in [from, to).
    void ExchangeOuter(char a, char b, int from, int to);
    void Fail(int error);

    // Slots are numbered from 1; index 0 is unused.
    std::array<double, cMaxNodes + 1> m_values{};
    std::array<TOperation, cMaxNodes + 1> m_operations{};
    std::array<std::uint16_t, cMaxNodes + 1> m_left{};
    std::array<std::uint16_t, cMaxNodes + 1> m_right{};
    std::array<double, cMaxConstants + 1> m_constants{};
    int m_nodeCount = 0;
    int m_constantCount = 0;
    int m_error = peNone;
    std::string m_text; // the expression as compiled (ASCII, without spaces)
    std::string m_badNumber;
    TMathError m_mathError = meNone;
};

// Evaluate Selection: the selected text, trimmed and with every "," read as ".", is replaced by
// itself, "=" and its value (15 significant digits, the user's decimal separator) as one undo
// step. An expression the compiler refuses leaves the selection alone; one that is too complex,
// holds a bad number or faults while it is computed says why. True when the text was replaced.
bool EvaluateSelectionInPage(TPageSource& page);
// The value as Evaluate Selection writes it.
QString FormatCalculatedValue(double value);
