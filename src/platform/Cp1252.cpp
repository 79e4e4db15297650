/*
 * Converts between text and Windows-1252 bytes one character at a time: decode maps each byte
 * through the table or to the same code point, encode looks each character up in reverse, and
 * canEncode uses that same lookup to tell whether encode would lose anything.
 */
#include "Cp1252.h"

#include <array>

namespace platform::cp1252 {

namespace {

// 0x80..0x9F; 0 marks the five unused positions (decoded as the control character itself).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int encodeChar(char16_t c)
{
    // Latin-1 code points outside 0x80..0x9F are their own byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
        // An unused table position encodes its own control character, so decode and encode give
        // the byte back unchanged.
        if (kHigh[i] == 0 && c == 0x80 + i)
            return c;
    }
    // -1 means the code page lacks the character: encode writes "?", canEncode gives false.
    return -1;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // A byte 0x80..0x9F with a table entry becomes that entry; every other byte, unused
        // positions included, becomes the code point of the same value.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = encodeChar(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool canEncode(const QString& text)
{
    for (const QChar c : text)
        if (encodeChar(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform::cp1252
