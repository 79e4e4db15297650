/*
 * Turns a filter text into a tree of Filter::Node and tests rows against it. The Lexer cuts the
 * text into tokens on demand, and the Parser reads them one ahead by recursive descent: "or" binds
 * loosest, then "and", then "not" and parentheses, then single comparisons. The Parser resolves
 * field names through the TableDef and turns literals into numbers where the field needs it.
 * evaluate walks the tree through a callback that gives a field's value, so held rows and stored
 * table rows share one logic. A blank text leaves no root, and such a filter matches every row.
 */
#include "Filter.h"

#include "StoreError.h"
#include "platform/Numbers.h"

namespace store {

// One node type serves both joins and comparisons: And and Or use left and right, Not uses only
// left, and Compare uses the fields below.
struct Filter::Node {
    enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    // comparison
    int field = -1;
    FieldType type = FieldType::Text;
    QString op;
    // Set for a number token, and for a quoted text compared with a non-text field; number then
    // holds the value, and text keeps the literal for comparing as text.
    bool literalIsNumber = false;
    double number = 0;
    QString text;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
};

namespace {

struct Token {
    enum class Kind { End, Word, Number, String, Op, Open, Close } kind = Kind::End;
    QString text;
};

class Lexer {
public:
    explicit Lexer(const QString& text)
        : m_text(text)
    {}

    Token next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        // A default Token has kind End, which marks the end of the text.
        if (m_pos >= m_text.size())
            return {};
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('(')) {
            ++m_pos;
            return {Token::Kind::Open, QStringLiteral("(")};
        }
        if (c == QLatin1Char(')')) {
            ++m_pos;
            return {Token::Kind::Close, QStringLiteral(")")};
        }
        // Inside quotes a doubled quote stands for one quote, so 'O''Neil' gives O'Neil; a text
        // that ends before the closing quote throws.
        if (c == QLatin1Char('\'')) {
            QString value;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    throw StoreError(QStringLiteral("Filter: fehlendes Hochkomma in %1").arg(m_text));
                if (m_text[m_pos] == QLatin1Char('\'')) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                value += m_text[m_pos++];
            }
            return {Token::Kind::String, value};
        }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            QString op(c);
            ++m_pos;
            // One following '=' or '>' joins the first character, so "<>", "<=" and ">=" come out
            // as single tokens.
            if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('=') || m_text[m_pos] == QLatin1Char('>'))) {
                op += m_text[m_pos];
                ++m_pos;
            }
            return {Token::Kind::Op, op};
        }
        const qsizetype start = m_pos;
        // A sign or digit starts a number that runs on over digits, '.' and ','; whether it is a
        // valid number is decided later by parseDecimal in the Parser.
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+')) {
            ++m_pos;
            while (m_pos < m_text.size() &&
                   (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.') || m_text[m_pos] == QLatin1Char(',')))
                ++m_pos;
            return {Token::Kind::Number, m_text.mid(start, m_pos - start)};
        }
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
            ++m_pos;
        // No token can start with this character, so it is rejected here rather than looping
        // without moving on.
        if (m_pos == start)
            throw StoreError(QStringLiteral("Filter: unerwartetes Zeichen in %1").arg(m_text));
        return {Token::Kind::Word, m_text.mid(start, m_pos - start)};
    }

private:
    // Only a reference is held, so the text must outlive the Lexer; the Parser is built and used
    // within the Filter constructor's call.
    const QString& m_text;
    qsizetype m_pos = 0;
};

class Parser {
public:
    Parser(const QString& text, const TableDef& def, Qt::CaseSensitivity cs)
        : m_text(text)
        , m_lexer(text)
        , m_def(def)
        , m_cs(cs)
    {
        // Primes the one-token lookahead that every parse step reads from m_token.
        m_token = m_lexer.next();
    }

    std::unique_ptr<Filter::Node> parse()
    {
        auto node = parseOr();
        // A complete expression followed by more tokens, as in "A = 1 B", is refused.
        if (m_token.kind != Token::Kind::End)
            fail();
        return node;
    }

private:
    [[noreturn]] void fail() const { throw StoreError(QStringLiteral("Ungültiger Filter: %1").arg(m_text)); }

    bool isWord(const char* word) const
    {
        // Keywords are matched without regard to case, so "AND" and "Or" also join.
        return m_token.kind == Token::Kind::Word && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    std::unique_ptr<Filter::Node> joined(Filter::Node::Kind kind, std::unique_ptr<Filter::Node> left,
                                         std::unique_ptr<Filter::Node> right)
    {
        auto node = std::make_unique<Filter::Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Filter::Node> parseOr()
    {
        auto left = parseAnd();
        // The loop builds left-nested joins: "a or b or c" becomes Or(Or(a, b), c). Since each
        // side is parsed by parseAnd, "a or b and c" becomes Or(a, And(b, c)).
        while (isWord("or")) {
            m_token = m_lexer.next();
            left = joined(Filter::Node::Kind::Or, std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<Filter::Node> parseAnd()
    {
        auto left = parseUnary();
        while (isWord("and")) {
            m_token = m_lexer.next();
            left = joined(Filter::Node::Kind::And, std::move(left), parseUnary());
        }
        return left;
    }

    std::unique_ptr<Filter::Node> parseUnary()
    {
        if (isWord("not")) {
            m_token = m_lexer.next();
            // Recurses, so "not not x" nests two Not nodes.
            return joined(Filter::Node::Kind::Not, parseUnary(), nullptr);
        }
        if (m_token.kind == Token::Kind::Open) {
            m_token = m_lexer.next();
            auto inner = parseOr();
            if (m_token.kind != Token::Kind::Close)
                fail();
            m_token = m_lexer.next();
            return inner;
        }
        return parseComparison();
    }

    std::unique_ptr<Filter::Node> parseComparison()
    {
        if (m_token.kind != Token::Kind::Word)
            fail();
        auto node = std::make_unique<Filter::Node>();
        node->field = m_def.fieldIndex(m_token.text);
        if (node->field < 0)
            throw StoreError(QStringLiteral("Filter: unbekanntes Feld %1").arg(m_token.text));
        node->type = m_def.fields[node->field].type;
        node->cs = m_cs;
        m_token = m_lexer.next();
        if (m_token.kind != Token::Kind::Op)
            fail();
        node->op = m_token.text;
        m_token = m_lexer.next();
        // The token text is kept beside the number so that a text field holding no number can
        // still be compared as text.
        if (m_token.kind == Token::Kind::Number) {
            const auto value = platform::numbers::parseDecimal(m_token.text);
            if (!value)
                fail();
            node->literalIsNumber = true;
            node->number = *value;
            node->text = m_token.text;
        } else if (m_token.kind == Token::Kind::String) {
            node->text = m_token.text;
            // A quoted literal against a non-text field must parse as a number, so Count = '1000'
            // works as 1000; against a text field it stays text.
            if (node->type != FieldType::Text) {
                const auto value = platform::numbers::parseDecimal(node->text);
                if (!value)
                    fail();
                node->literalIsNumber = true;
                node->number = *value;
            }
        } else {
            fail();
        }
        m_token = m_lexer.next();
        return node;
    }

    const QString& m_text;
    Lexer m_lexer;
    const TableDef& m_def;
    Qt::CaseSensitivity m_cs;
    Token m_token;
};

// c is a three-way comparison result, and only its sign counts; an operator not listed gives
// false.
bool holds(const QString& op, int c)
{
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String(">="))
        return c >= 0;
    return false;
}

template <class ValueOf> bool evaluate(const Filter::Node& node, const ValueOf& row)
{
    using Kind = Filter::Node::Kind;
    switch (node.kind) {
    case Kind::And:
        return evaluate(*node.left, row) && evaluate(*node.right, row);
    case Kind::Or:
        return evaluate(*node.left, row) || evaluate(*node.right, row);
    case Kind::Not:
        return !evaluate(*node.left, row);
    case Kind::Compare:
        break;
    }
    const auto& value = row(node.field);
    if (!value.isValid()) {
        // An empty field equals only an empty text.
        const bool emptyLiteral = !node.literalIsNumber && node.text.isEmpty();
        // An empty field counts as equal to an empty text and less than any other literal, so
        // Field < 5 and Field = '' hold, while Field > 5 does not.
        return holds(node.op, emptyLiteral ? 0 : -1);
    }
    if (node.literalIsNumber) {
        double number = 0;
        // A text field holding "10" parses to 10, so PKl <= 5 leaves it out; a value that does not
        // parse as a number falls back to a text comparison with the literal.
        if (node.type == FieldType::Text) {
            const auto parsed = platform::numbers::parseDecimal(value.toString());
            if (!parsed)
                return holds(node.op, QString::compare(value.toString(), node.text, node.cs));
            number = *parsed;
        } else {
            number = value.toDouble();
        }
        return holds(node.op, number < node.number ? -1 : (number > node.number ? 1 : 0));
    }
    return holds(node.op, QString::compare(value.toString(), node.text, node.cs));
}

} // namespace

Filter::Filter(const QString& text, const TableDef& def, Qt::CaseSensitivity cs)
{
    if (!text.trimmed().isEmpty())
        m_root = Parser(text, def, cs).parse();
}

Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

bool Filter::matches(const Row& row) const
{
    // With no root every row matches; the callback hands back a reference to the row's cell.
    return !m_root || evaluate(*m_root, [&](int field) -> const QVariant& { return row[field]; });
}

bool Filter::matches(const Table& table, RowId id) const
{
    // table.value gives its result by value; evaluate binds it to a const reference, which keeps
    // the temporary alive for that comparison.
    return !m_root || evaluate(*m_root, [&](int field) { return table.value(id, field); });
}

// Walks the tree with an explicit stack, so the order is not the order of the text. A field
// compared twice is listed twice.
std::vector<int> Filter::fields() const
{
    std::vector<int> out;
    std::vector<const Node*> stack;
    if (m_root)
        stack.push_back(m_root.get());
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (node->kind == Node::Kind::Compare)
            out.push_back(node->field);
        if (node->left)
            stack.push_back(node->left.get());
        if (node->right)
            stack.push_back(node->right.get());
    }
    return out;
}

} // namespace store
