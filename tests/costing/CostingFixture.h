#pragma once
// Small builders for the costing tests: price items, part figures and a price list.
#include "core/costing/CostingEngine.h"

namespace costingtest {

inline costing::PriceItem item(const QString &process, const QString &name, const QString &mode,
                               double indirect = 0.6, double direct = 0.5, double vip = 0.4)
{
    costing::PriceItem it;
    it.process = process;
    it.item = name;
    it.mode = mode;
    it.unit = QStringLiteral("张");
    it.price = indirect;
    it.price1 = direct;
    it.price2 = vip;
    return it;
}

inline costing::PriceItem sub(const QString &parent, const QString &process, const QString &name,
                              const QString &mode, double indirect, double direct, double vip = 0)
{
    costing::PriceItem it = item(process, name, mode, indirect, direct, vip);
    it.parent = parent;
    return it;
}

// A sheet part: 1000 copies on 250 press sheets of 50 x 40 cm (area 0.2), 4 colours + 1 spot
// colour, 2 plate sets, 30 spoilage sheets.
inline costing::PartFigures sheetPart()
{
    costing::PartFigures f;
    f.N = 1000;
    f.U = 4;
    f.S = 250;
    f.W = 50;
    f.L = 40;
    f.C = 4;
    f.K = 1;
    f.Z = 2;
    f.A = 0.05;
    f.spoilage = 30;
    f.sides = QStringLiteral("双面");
    return f;
}

// A booklet of 16 pages, 8 on a sheet side, 1000 copies, 4 colours, area 0.06.
inline costing::PartFigures bookletPart()
{
    costing::PartFigures f = sheetPart();
    f.booklet = true;
    f.P = 16;
    f.U = 8;
    f.S = 1000;
    f.K = 0;
    f.A = 0.06;
    return f;
}

inline costing::LineContext line(double Q = 1000, const QString &cls = QStringLiteral("普通直接客户"))
{
    costing::LineContext l;
    l.customerClass = cls;
    l.lineQuantity = Q;
    return l;
}

} // namespace costingtest
