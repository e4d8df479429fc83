// Pricing 100,000 process rows with the costing engine over a price list of 2,000 items (every
// mode, a sub-process on every tenth item, graded bands), and repricing a 10-part line of 200
// rows at three quantities. Prints the best of five runs of each.
#include "bench_scale.h"
#include "core/costing/CostingEngine.h"
#include "core/costing/Repricing.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace costing;

namespace {
// Builds one price list and one set of part figures, then times two loops that read the same list:
// pricing single rows, and recalculating a whole stored line. Names carry the link between the two
// sides, since the rows rebuild by formula the process and item names makeList() wrote, so both
// formulas must change together. The money from both loops goes into one sum, which decides the
// exit code.
constexpr int Items = 2000;
const int Rows = bench::scale(100000, 2000);
const int Runs = bench::scale(5, 1);

const QStringList Modes = {
    QStringLiteral("按固定价格"), QStringLiteral("按色令"), QStringLiteral("按印版"),
    QStringLiteral("按起印价+千印*(色数+专色*2)"), QStringLiteral("按起印价+千印*(色数+专色*2)(分级)"),
    QStringLiteral("按色数"), QStringLiteral("按色数*付数"), QStringLiteral("按印张面积*印张数"),
    QStringLiteral("按印张数量"), QStringLiteral("按印张数量(分级)"), QStringLiteral("按产品数量"),
    QStringLiteral("按产品数量(分级)"), QStringLiteral("按指定数量*产品数"), QStringLiteral("按印张数量*色数")};

PriceList makeList()
{
    QVector<PriceItem> rows;
    for (int i = 0; i < Items; ++i) {
        PriceItem it;
        // Integer division puts ten items in a process: items 340 to 349 all belong to 工序34.
        it.process = QStringLiteral("工序%1").arg(i / 10);
        it.item = QStringLiteral("项目%1").arg(i);
        it.mode = Modes.at(i % Modes.size());
        it.price = 0.3;
        it.price1 = 0.25;
        it.price2 = 0.2;
        it.minimum = 200;
        // The two switches vary independently: item 15 has both on, item 9 only the floor, item 10
        // only the minimum, item 1 neither.
        it.floorOn = i % 3 == 0;
        it.floor = 0.01;
        it.minimumOn = i % 5 == 0;
        rows.append(it);
        if (i % 10 == 0) {
            // Copied after the item is filled in, so the sub-process keeps its process, prices and
            // switches; only parent, name and mode differ. With 2,000 items this adds 200 rows.
            PriceItem s = it;
            s.parent = it.item;
            s.item = QStringLiteral("附加%1").arg(i);
            s.mode = QStringLiteral("按印张数量");
            rows.append(s);
        }
    }
    PriceList list;
    list.setItems(rows);
    for (int i = 0; i < Items; ++i)
        list.setBands(QStringLiteral("项目%1").arg(i), {PriceBand{1, QStringLiteral("固定值"), 0, 300, 3000},
                                                        PriceBand{2, QStringLiteral("递增"), 1000, 50, 1e9}});
    return list;
}

template <typename F>
double best(F f)
{
    // Starts above any real time, so the first run always replaces it.
    double b = 1e300;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        b = std::min(b, double(t.nsecsElapsed()) / 1e6);
    }
    return b;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const PriceList list = makeList();
    PartFigures f;
    f.N = 5000;
    f.U = 4;
    f.S = 1250;
    f.W = 52;
    f.L = 74;
    f.C = 4;
    f.K = 1;
    f.Z = 2;
    f.spoilage = 60;
    LineContext line{QStringLiteral("普通直接客户"), 5000};
    double sum = 0;
    const double pricing = best([&] {
        for (int i = 0; i < Rows; ++i) {
            ProcessRow row;
            // Must match makeList(): row 2345 wraps to item 345, which is in process 34.
            row.process = QStringLiteral("工序%1").arg((i % Items) / 10);
            row.item = QStringLiteral("项目%1").arg(i % Items);
            row.manual = 2;
            CalcProcessMoney(row, f, line, list, CostingOptions());
            sum += row.money;
        }
    });
    std::printf("price %d rows: %.1f ms (%.2f us a row)\n", Rows, pricing, pricing * 1000 / Rows);

    RepricingInput in;
    in.hasCustomer = true;
    in.customerClass = line.customerClass;
    in.Q0 = 5000;
    for (int p = 0; p < 10; ++p) {
        StoredPart part;
        part.name = QStringLiteral("部件%1").arg(p);
        part.S = 1250;
        part.spoilage = 60;
        part.C = 4;
        part.Z = 2;
        part.U = 4;
        part.cuts = 2;
        part.materialSheets = 655;
        part.materialCost = 900;
        in.parts.append(part);
        for (int r = 0; r < 20; ++r) {
            // Runs from 0 to 199 without repeats: part 3, row 7 gives item 67 in process 6.
            const int i = p * 20 + r;
            StoredRow row;
            row.part = part.name + QStringLiteral("-双面");
            row.process = QStringLiteral("工序%1").arg(i / 10);
            row.item = QStringLiteral("项目%1").arg(i);
            // The result is dereferenced unchecked, so each name must be in the list; 199 stays
            // below Items.
            row.mode = list.findItem(row.process, row.item)->mode;
            in.rows.append(row);
        }
    }
    const double repricing = best([&] {
        // One timed run covers all three quantities together.
        for (double X : {2000.0, 10000.0, 20000.0})
            sum += RecalcQuotation(in, X, list, CostingOptions()).total;
    });
    std::printf("reprice a 10-part line of 200 rows at 3 quantities: %.2f ms\n", repricing);
    // A zero, negative or NaN sum fails the run, as NaN > 0 is false.
    return sum > 0 ? 0 : 1;
}
