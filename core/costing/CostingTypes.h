#pragma once
// Plain values the costing and imposition rules work on: the figures of a part, the context of
// a quotation line, the price items of the process price list with their graded bands and class
// ratios, the costing options and the spoilage settings. Nothing here knows widgets or the
// database; loaders fill these values and windows read the results back.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace costing {

// A figure the rules must divide by is zero (or a text is not a number). message() names the
// figure; the caller shows it and writes nothing.
class CostingError : public std::runtime_error
{
public:
    explicit CostingError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The customer classes the price list keeps a price column for.
inline const QString ClassIndirect = QStringLiteral("普通间接客户");
inline const QString ClassDirect = QStringLiteral("普通直接客户");
inline const QString ClassVipIndirect = QStringLiteral("VIP间接客户");
inline const QString WrongClassText = QStringLiteral("客户类型不正确");

// One row of gxprice: a price item of a process, or a sub-process when parent is filled.
struct PriceItem
{
    qint64 key = 0;          // fintorder
    QString processId;       // fstrGxId
    QString process;         // fstrGxName
    QString item;            // fstrGxName2
    QString unit;            // fstrUnit
    QString mode;            // fstr1
    QString parent;          // fstr2: the item a sub-process belongs to
    double price = 0;        // fdblPrice  (普通间接客户)
    double price1 = 0;       // fdblPrice1 (普通直接客户, base of the vipsort classes)
    double price2 = 0;       // fdblPrice2 (VIP间接客户)
    bool minimumOn = false;  // fbit1
    double minimum = 0;      // fdblGzjg: minimum amount, the start price of the start-price modes
    bool floorOn = false;    // fbit2
    double floor = 0;        // fdblDjx: unit-price floor
    bool ceilingOn = false;  // fbit3
    double ceiling = 0;      // fdblDjd: unit-price ceiling
    double runPerPlate = 0;  // fdbl5: the run one plate set lasts
    bool sheetLimitOn = false; // fbit6
    double sheetLimit = 0;     // fdbl4: free above this many press sheets
};

// One graded band of gxprice1.
struct PriceBand
{
    double order = 0;   // fdbl3
    QString kind;       // fstr1: "固定值" a fixed amount, else an amount per step
    double step = 0;    // fdbl1
    double amount = 0;  // fdbl2
    double end = 0;     // fdblend: the count the band covers
};

// The process price list as the editor holds it: the items (no parent) and the sub-processes,
// each in list order (fstrgxid, fstrGxname, fintorder); the graded bands by item; the vipsort
// ratios by class. Where two rows share a key the first in list order wins.
class PriceList
{
public:
    void setItems(QVector<PriceItem> rows); // all gxprice rows, in list order
    void setBands(const QString &item, QVector<PriceBand> bands); // in fdbl3 order
    void setRatio(const QString &vipClass, double ratio);

    const PriceItem *findItem(const QString &process, const QString &item) const;
    const PriceItem *findSubProcess(const QString &process, const QString &item) const;
    // The sub-processes whose parent is item, in list order.
    QVector<const PriceItem *> subProcessesOf(const QString &item) const;
    // The first item name of a process over the whole table (empty when none).
    QString firstItemOf(const QString &process) const;
    QVector<PriceBand> bandsOf(const QString &item) const { return m_bands.value(item); }
    // fdblRatio of the class; 0 when the class has no row.
    double ratioOf(const QString &vipClass) const { return m_ratios.value(vipClass, 0.0); }
    const QVector<PriceItem> &rows() const { return m_rows; }

private:
    QVector<PriceItem> m_rows;
    QHash<QString, int> m_items;    // process + '\x1f' + item -> first main item row
    QHash<QString, int> m_subs;     // the same for sub-process rows
    QHash<QString, QVector<int>> m_children; // parent item -> sub-process rows
    QHash<QString, int> m_firstOfProcess;
    QHash<QString, QVector<PriceBand>> m_bands;
    QHash<QString, double> m_ratios;
};

// Options of the costing (on means the option text "-1").
struct CostingOptions
{
    bool colourFloor = false;     // XsCbm6: 1 colour counts 2, 2 or 3 count 4
    bool wholeThousands = false;  // YbszCbm39: thousands counted up to whole numbers
    QString pressSizeUnit = QStringLiteral("cm"); // XsCbm15: unit of the press-sheet sizes
};

// The figures of a part as the part panel holds them (empty figures count 0).
struct PartFigures
{
    double N = 0;        // part quantity
    double P = 0;        // page count of a booklet
    double U = 0;        // number-up
    double S = 0;        // press sheets
    double W = 0, L = 0; // press-sheet width and length
    double C = 0;        // process colours
    double K = 0;        // spot colours
    double Z = 1;        // plate sets
    double A = 0;        // product area (m2)
    bool areaEmpty = false; // the product area box is empty
    double spoilage = 0; // spoilage sheets
    bool booklet = false;
    bool workAndTurn = false;
    QString sides;       // "正面", "反面" or "双面"
};

// The quotation line the part belongs to.
struct LineContext
{
    QString customerClass; // customer.fstr1
    double lineQuantity = 0; // Q: the line's product quantity
};

} // namespace costing
