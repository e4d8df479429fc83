/*
 * Turns a text into Code 128 bar and space widths. symbols() picks the code sets and appends the
 * check symbol; modules() looks up each symbol's widths in the pattern table and adds the stop
 * code. No state is kept between calls, and an empty result means there is nothing to print.
 */
#include "platform/report/Code128.h"

namespace rpt {

namespace {
const char *const Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int StartB = 104, StartC = 105, CodeB = 100, CodeC = 99;

int digitRun(const QString &t, int from)
{
    int n = 0;
    // isDigit() also accepts digits of other scripts, which set C can't carry, hence the limit to
    // ASCII.
    while (from + n < t.size() && t.at(from + n).isDigit() && t.at(from + n).unicode() < 128)
        ++n;
    return n;
}
} // namespace

const char *Code128::pattern(int symbol)
{
    return symbol >= 0 && symbol < 107 ? Patterns[symbol] : nullptr;
}

QVector<int> Code128::symbols(const QString &text)
{
    QVector<int> out;
    if (text.isEmpty())
        return out;
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return {};
    // Set C pays off for a whole text of digits, or a run of at least 4 (6 inside the text).
    auto useC = [&](int at, bool atStart) {
        const int run = digitRun(text, at);
        if (run == text.size() - at && run >= 2 && (atStart ? run % 2 == 0 || run >= 4 : run >= 4))
            return true;
        return run >= (atStart ? 4 : 6);
    };
    bool c = useC(0, true);
    out << (c ? StartC : StartB);
    int i = 0;
    while (i < text.size()) {
        if (c) {
            if (digitRun(text, i) >= 2) {
                out << (text.at(i).digitValue() * 10 + text.at(i + 1).digitValue());
                i += 2;
                continue;
            }
            // Fewer than two digits are left, so no pair can be formed. The index stays put and
            // the next pass encodes the same character in set B.
            out << CodeB;
            c = false;
        } else {
            const int run = digitRun(text, i);
            // Set C takes digits in pairs, so an odd run first gives one digit to set B: "A12345"
            // is sent as A, 1, then set C with 23 and 45.
            if (useC(i, false) && run % 2 == 0) {
                out << CodeC;
                c = true;
                continue;
            }
            out << (text.at(i).unicode() - 32);
            ++i;
        }
    }
    // The start code counts once and each later symbol by its position: "12" gives 105 + 12 * 1 =
    // 117, and 117 % 103 = 14 is the check symbol.
    int check = out.first();
    for (int k = 1; k < out.size(); ++k)
        check += out.at(k) * k;
    out << check % 103;
    return out;
}

QVector<int> Code128::modules(const QString &text)
{
    QVector<int> out;
    const QVector<int> s = symbols(text);
    if (s.isEmpty())
        return out;
    for (int v : s)
        for (const char *p = Patterns[v]; *p; ++p)
            out << (*p - '0');
    // The stop code has seven widths where the other patterns have six, so the code ends with a
    // bar.
    for (const char *p = Patterns[106]; *p; ++p)
        out << (*p - '0');
    return out;
}

} // namespace rpt
