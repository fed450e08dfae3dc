/*
 * Compiles an arithmetic expression into a tree held in parallel arrays, evaluates it, and runs
 * Evaluate Selection on a page. Parse reduces the text to ASCII without blanks. Compile then
 * splits each range recursively at an outer operator and hands leaves to CompileTerm and
 * CompileNumber. Each child is allocated after its parent, so it gets a higher node number, and
 * Evaluate can compute nodes from the last to the first. Errors pass through Fail, which keeps
 * only the first one. EvaluateSelectionInPage connects the parser, a message box and the page.
 */
#include "texttools/uParsedFunction.h"

#include "base/uLanguage.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <numbers>

namespace
{

// The language entry for the message box caption; an empty entry falls back to "Error".
constexpr int cStrError = 150; // "Error"

struct TFunctionName {
    const char* Name;
    int Operation;
};
// The numbers equal the TOperation values, because CompileTerm casts them directly; opNegate has
// no name and comes only from a leading "-". Names are compared whole, so "SQR" never matches
// "SQRT".
constexpr TFunctionName cFunctions[] = {
    {"SQR", 5},   {"SQRT", 6},  {"SIN", 8},    {"COS", 9},    {"TAN", 10},  {"COT", 11},
    {"EXP", 12},  {"LN", 13},   {"TRUNC", 16}, {"ROUND", 17}, {"ASIN", 18}, {"ACOS", 19},
    {"ATAN", 20}, {"ACOT", 21}, {"SINH", 22},  {"COSH", 23},  {"TANH", 24}, {"COTH", 25},
};

bool IsOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexLetter(char c)
{
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Any other character gives 0.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

char Upper(char c)
{
    // ASCII letters only; every other byte is returned unchanged.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool EqualsUpper(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Upper(text[i]) != upper[i])
            return false;
    return true;
}

// A decimal number as written: digits, optionally "." and digits, optionally "e" and digits.
bool IsDecimalForm(std::string_view text)
{
    // "1.", "2e3" and "1.5E10" pass; ".5", "1e" and "1.5.2" fail.
    size_t at = 0;
    const auto digits = [&] {
        const size_t start = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        return at - start;
    };
    if (digits() == 0)
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits();
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

} // namespace

void TParsedFunction::Fail(int error)
{
    // The first error wins, so failures reported while the recursion unwinds cannot overwrite the
    // cause.
    if (m_error == peNone)
        m_error = error;
}

int TParsedFunction::NewNode()
{
    // Parse takes node 1 as the root, so there are at most 127 nodes in all. Zero signals failure
    // because index 0 is never a real node.
    if (m_nodeCount >= cMaxNodes) {
        Fail(peTooComplex);
        return 0;
    }
    ++m_nodeCount;
    // Zeroed children make a unary or leaf node's unused right operand read m_values[0], which is
    // never written and stays 0.
    m_left[m_nodeCount] = 0;
    m_right[m_nodeCount] = 0;
    return m_nodeCount;
}

int TParsedFunction::NewConstant(double value)
{
    // Slots 1 to 5 hold X, Y, Z, pi and e, so literals start at slot 6 and at most 122 fit.
    if (m_constantCount >= cMaxConstants) {
        Fail(peTooComplex);
        return 0;
    }
    m_constants[++m_constantCount] = value;
    return m_constantCount;
}

int TParsedFunction::FindOuter(char op, int from, int to) const
{
    // The depth count skips operators inside parentheses: in "(a+b)*c", '+' gives -1 and '*' gives
    // 5.
    int depth = 0;
    for (int i = from; i < to; ++i) {
        const char c = m_text[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == op && depth == 0)
            return i;
    }
    return -1;
}

bool TParsedFunction::HasOuterOperator(int from, int to) const
{
    // Compile uses this to tell "(a+b)", whose parentheses can be stripped, from "(a)+(b)".
    // Stripping the second would leave "a)+(b".
    int depth = 0;
    for (int i = from; i < to; ++i) {
        const char c = m_text[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0 && IsOperator(c))
            return true;
    }
    return false;
}

void TParsedFunction::ExchangeOuter(char a, char b, int from, int to)
{
    int depth = 0;
    // Both directions in one pass: "b-c+d" becomes "b+c-d".
    for (int i = from; i < to; ++i) {
        char& c = m_text[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0 && c == a)
            c = b;
        else if (depth == 0 && c == b)
            c = a;
    }
}

int TParsedFunction::Parse(const QString& text)
{
    // Node 1 is the root. With the constant count at 5, the first literal lands in slot 6.
    m_nodeCount = 1;
    m_left[1] = 0;
    m_right[1] = 0;
    m_constantCount = 5;
    m_error = peNone;
    m_badNumber.clear();
    m_text.clear();
    int balance = 0;
    // Only the total balance is checked here.
    for (const QChar c : text)
        balance += c == u'(' ? 1 : c == u')' ? -1 : 0;
    if (balance != 0) {
        m_error = peParentheses;
        return m_error;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                             (u >= '0' && u <= '9') || u == '*' || u == '+' || u == '-' ||
                             u == '/' || u == '^' || u == ' ' || u == '(' || u == ')' || u == '.';
        if (!allowed) {
            m_error = peInvalidCharacter;
            return m_error;
        }
        // Every kept character is ASCII, so the narrowing cast loses nothing.
        if (u != ' ')
            m_text.push_back(char(u));
    }
    std::string kept;
    // Drops a unary plus at the start or right after "(": "+3" becomes "3" and "(+x)" becomes
    // "(x)".
    for (size_t i = 0; i < m_text.size(); ++i)
        if (m_text[i] != '+' || (i > 0 && m_text[i - 1] != '('))
            kept.push_back(m_text[i]);
    m_text = std::move(kept);
    Compile(0, int(m_text.size()), 1);
    return m_error;
}

int TParsedFunction::Compile(int from, int to, int n)
{
    // "((x))" reduces to "x", and a function argument "(x)" loses its parentheses here.
    while (to - from >= 2 && m_text[from] == '(' && m_text[to - 1] == ')' &&
           !HasOuterOperator(from, to)) {
        ++from;
        --to;
    }
    // The first operator of this list found outside parentheses splits the part. '+' is tried
    // first, so "a-b+c" becomes (a-b)+c.
    for (const char op : {'+', '-', '*', '/', '^'}) {
        const int at = FindOuter(op, from, to);
        if (at < 0)
            continue;
        // This is reached only when the part has no outer '+': "-a+b" has already split at '+'
        // into "-a" and "b". "-a-b" becomes the negation of "a+b".
        if (op == '-' && at == from) {
            m_operations[n] = opNegate;
            ExchangeOuter('+', '-', from + 1, to);
            const int child = NewNode();
            if (!child)
                return m_error;
            m_left[n] = std::uint16_t(child);
            return Compile(from + 1, to, child);
        }
        static constexpr TOperation cBinary[] = {opAdd, opSubtract, opMultiply, opDivide, opPower};
        m_operations[n] = cBinary[std::string_view("+-*/^").find(op)];
        const int left = NewNode();
        if (!left)
            return m_error;
        m_left[n] = std::uint16_t(left);
        if (Compile(from, at, left) != peNone)
            return m_error;
        // A right part holds no outer '+' (or no outer '*' after '/'), since those operators are
        // tried first. Exchanging its signs keeps the result left-associative: "a-b-c" becomes
        // a-(b+c), which equals (a-b)-c, and "a/b/c" becomes a/(b*c).
        if (op == '-')
            ExchangeOuter('+', '-', at + 1, to);
        else if (op == '/')
            ExchangeOuter('*', '/', at + 1, to);
        const int right = NewNode();
        if (!right)
            return m_error;
        m_right[n] = std::uint16_t(right);
        return Compile(at + 1, to, right);
    }
    // No operator outside parentheses remains: a number, a variable, a constant or a function
    // call.
    return CompileTerm(from, to, n);
}

int TParsedFunction::CompileTerm(int from, int to, int n)
{
    const std::string_view term = std::string_view(m_text).substr(from, to - from);
    // opConstant is set first, so even a failing leaf has a defined operation. For a constant,
    // m_left indexes m_constants rather than nodes.
    m_operations[n] = opConstant;
    // An empty part comes from input such as "3+" or "()".
    if (term.empty()) {
        Fail(peUnknownName);
        return m_error;
    }
    // This test comes before the hex test because "E" is also a hex letter; "E1h" still goes on to
    // CompileNumber as a hexadecimal number.
    if (EqualsUpper(term, "E")) {
        m_left[n] = 5;
        return m_error;
    }
    const char first = term.front();
    // A hex letter counts as a number only without "(", so "ABh" is a number while "COS(x)" goes
    // on to the name lookup.
    if (IsDigit(first) || (IsHexLetter(first) && term.find('(') == std::string_view::npos))
        return CompileNumber(from, to, n);
    switch (Upper(first)) {
    case 'X':
        m_left[n] = 1;
        return m_error;
    case 'Y':
        m_left[n] = 2;
        return m_error;
    case 'Z':
        m_left[n] = 3;
        return m_error;
    default:
        break;
    }
    if (EqualsUpper(term, "PI")) {
        m_left[n] = 4;
        return m_error;
    }
    // A function call: the name up to the first "(" outside parentheses, then its argument.
    int open = -1;
    int depth = 0;
    // The loop stops at the first top-level "(".
    for (int i = from; i < to && open < 0; ++i) {
        if (m_text[i] == '(' && depth == 0)
            open = i;
        depth += m_text[i] == '(' ? 1 : m_text[i] == ')' ? -1 : 0;
    }
    if (open < 0) {
        Fail(peUnknownName);
        return m_error;
    }
    // The name is compared in upper case, so "sqrt(x)" finds SQRT.
    std::string name(m_text, from, open - from);
    for (char& c : name)
        c = Upper(c);
    for (const TFunctionName& function : cFunctions) {
        if (name != function.Name)
            continue;
        m_operations[n] = TOperation(function.Operation);
        const int child = NewNode();
        if (!child)
            return m_error;
        m_left[n] = std::uint16_t(child);
        // The argument is passed with its parentheses, and Compile strips them.
        return Compile(open, to, child);
    }
    Fail(peUnknownName);
    return m_error;
}

int TParsedFunction::CompileNumber(int from, int to, int n)
{
    // Only a small 'h' belongs to a number. The scan stops at the first other character.
    int end = from;
    while (end < to && (IsDigit(m_text[end]) || IsHexLetter(m_text[end]) || m_text[end] == '.' ||
                        m_text[end] == 'h'))
        ++end;
    const std::string_view number = std::string_view(m_text).substr(from, end - from);
    double value = 0;
    // Only the last eight hexadecimal digits are used, so the value fits in 32 bits: "1FFh" gives
    // 511.
    if (number.back() == 'h') {
        quint32 bits = 0;
        const std::string_view digits = number.substr(0, number.size() - 1);
        const size_t used = std::min<size_t>(digits.size(), 8);
        for (size_t i = 0; i < used; ++i)
            bits |= quint32(HexValue(digits[digits.size() - 1 - i])) << (4 * i);
        value = bits;
    } else {
        const auto [end2, error] = std::from_chars(number.data(), number.data() + number.size(),
                                                   value, std::chars_format::general);
        // A number with hex letters but no 'h' fails the form test. "1A" is reported as
        // peBadNumber with "1A" kept for the message. "1e999" fails because it overflows.
        if (!IsDecimalForm(number) || error != std::errc() ||
            end2 != number.data() + number.size() || !std::isfinite(value)) {
            m_badNumber = std::string(number);
            Fail(peBadNumber);
            return m_error;
        }
    }
    const int slot = NewConstant(value);
    if (!slot)
        return m_error;
    m_left[n] = std::uint16_t(slot);
    return m_error;
}

double TParsedFunction::Evaluate(double x, double y, double z)
{
    // The math error is reset on every call, even after a failed Parse.
    m_mathError = meNone;
    if (m_error != peNone || m_nodeCount < 1)
        return 0;
    // Parse leaves slots 1 to 5 unset, so they are written here on every call.
    m_constants[1] = x;
    m_constants[2] = y;
    m_constants[3] = z;
    m_constants[4] = std::numbers::pi;
    m_constants[5] = std::numbers::e;
    const auto fault = [this](TMathError error) {
        if (m_mathError == meNone)
            m_mathError = error;
    };
    // Children always have higher numbers than their parent, so both operand values are ready when
    // a node is computed.
    for (int n = m_nodeCount; n >= 1; --n) {
        const double a =
            m_operations[n] == opConstant ? m_constants[m_left[n]] : m_values[m_left[n]];
        const double b = m_values[m_right[n]];
        double r = 0;
        bool byZero = false; // a pole: a finite input gives an infinite result
        switch (m_operations[n]) {
        case opConstant:
            r = a;
            break;
        case opAdd:
            r = a + b;
            break;
        case opSubtract:
            r = a - b;
            break;
        case opMultiply:
            r = a * b;
            break;
        case opDivide:
            r = a / b;
            byZero = b == 0;
            break;
        case opSqr:
            r = a * a;
            break;
        case opSqrt:
            r = std::sqrt(a);
            break;
        case opPower:
            r = std::pow(a, b);
            byZero = a == 0 && b < 0;
            break;
        case opSin:
            r = std::sin(a);
            break;
        case opCos:
            r = std::cos(a);
            break;
        case opTan:
            r = std::tan(a);
            break;
        case opCot:
            r = 1 / std::tan(a);
            byZero = std::tan(a) == 0;
            break;
        case opExp:
            r = std::exp(a);
            break;
        case opLn:
            r = std::log(a);
            byZero = a == 0;
            break;
        case opNegate:
            r = -a;
            break;
        case opTrunc:
            r = std::trunc(a);
            break;
        case opRound:
            r = std::nearbyint(a);
            break; // halves to the even neighbour
        case opArcSin:
            r = std::asin(a);
            break;
        case opArcCos:
            r = std::acos(a);
            break;
        case opArcTan:
            r = std::atan(a);
            break;
        case opArcCot:
            r = std::numbers::pi / 2 - std::atan(a);
            break;
        case opSinh:
            r = std::sinh(a);
            break;
        case opCosh:
            r = std::cosh(a);
            break;
        case opTanh:
            r = std::tanh(a);
            break;
        case opCoth:
            r = 1 / std::tanh(a);
            byZero = a == 0;
            break;
        }
        // A fault counts only when this node turned ordinary operands into NaN or infinity, and
        // fault keeps the first one. For example, SQRT(-1) gives meInvalid, 1/0 gives
        // meDivisionByZero and EXP(1000) gives meOverflow. An infinity from lower nodes passes up
        // without a new report.
        if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
            fault(meInvalid);
        else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
            fault(byZero ? meDivisionByZero : meOverflow);
        m_values[n] = r;
    }
    return m_values[1];
}

QString TParsedFunction::ParseErrorText() const
{
    switch (m_error) {
    case peTooComplex:
        return QStringLiteral("The expression is too complex: at most %1 operations and values "
                              "and %2 numbers.")
            .arg(cMaxNodes)
            .arg(cMaxConstants - cFirstLiteral + 1);
    case peBadNumber:
        return QStringLiteral("'%1' is not a valid number.")
            .arg(QString::fromStdString(m_badNumber));
    default:
        return {};
    }
}

QString TParsedFunction::MathErrorText(TMathError error)
{
    switch (error) {
    case meDivisionByZero:
        return QStringLiteral("Division by zero");
    case meInvalid:
        return QStringLiteral("Invalid floating point operation");
    case meOverflow:
        return QStringLiteral("Floating point overflow");
    case meNone:
        break;
    }
    return {};
}

QString FormatCalculatedValue(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Negative zero is written as "0". With 15 significant digits, 0.1+0.2 shows as 0.3.
    return locale.toString(value == 0 ? 0.0 : value, 'g', 15);
}

bool EvaluateSelectionInPage(TPageSource& page)
{
    if (!page.SelAvail() || page.GetReadOnly())
        return false;
    QString text = page.GetSelText();
    qsizetype start = 0;
    qsizetype end = text.size();
    // Blanks and control characters (codes up to 32) are trimmed from both ends. After the comma
    // replacement, a selection of " 1,5*2 " becomes "1.5*2=3".
    while (start < end && text[start].unicode() <= ' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= ' ')
        --end;
    text = text.sliced(start, end - start);
    text.replace(u',', u'.');
    if (text.isEmpty())
        return false;
    TParsedFunction function;
    const int error = function.Parse(text);
    const QString caption = [] {
        const QString entry = GetLanguage().Entry(cStrError);
        return entry.isEmpty() ? QStringLiteral("Error") : entry;
    }();
    // Only these two parse errors show a message. Other parse errors return false silently.
    if (error == TParsedFunction::peTooComplex || error == TParsedFunction::peBadNumber) {
        ShowMessageBox(caption, function.ParseErrorText(), MB_OK | MB_ICONERROR);
        return false;
    }
    if (error != TParsedFunction::peNone)
        return false;
    // X, Y and Z evaluate as 0, so "X+1" becomes "X+1=1".
    const double value = function.Evaluate(0, 0, 0);
    if (function.MathError() != TParsedFunction::meNone) {
        ShowMessageBox(caption, TParsedFunction::MathErrorText(function.MathError()),
                       MB_OK | MB_ICONERROR);
        return false;
    }
    page.InsertText(text + u'=' + FormatCalculatedValue(value));
    return true;
}
