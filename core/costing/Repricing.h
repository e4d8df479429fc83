#pragma once
// Repricing a stored quotation line for an alternative quantity X: press sheets and spoilage
// scaled by X / Q0, every process row priced again by its stored mode with its sub-processes
// and limits, the material cost scaled with the material sheets.
#include "core/costing/CostingTypes.h"

namespace costing {

// A stored part (BJDControlGx).
struct StoredPart
{
    QString name;            // fstrBj
    bool booklet = false;    // fbitYb
    double S = 0;            // fdblYsQty3 press sheets
    double spoilage = 0;     // Fdbl2
    double C = 0, K = 0;     // fdblYsQty1, fdblYsQty2
    double Z = 0;            // Fdbl1 plate sets
    double P = 0;            // fdblYsQty4
    double L = 0, W = 0;     // fdblMatQty1, fdblMatQty2
    double A = 0;            // fdbl4 product area
    double U = 0;            // fdblMatQty7
    double cuts = 0;         // fdblMatQty6
    double materialSheets = 0; // fdblMatQty5
    double materialCost = 0; // fdbl5
    bool workAndTurn = false; // fbit2
};

// A stored process row (BJDYqGx).
struct StoredRow
{
    QString part;     // fstrBj ("封面" or "封面-正面")
    QString process;  // fstrGx
    QString item;     // FstrStyle
    QString mode;     // fstr1 as stored
    double manual = 0; // fdbl3
    double quantity = 0; // fdblQty: the outsourcing row keeps processing cost x line quantity here
};

struct RepricingInput
{
    bool hasCustomer = false;
    QString customerClass;
    double Q0 = 0;    // fdblProductQuantity
    QVector<StoredPart> parts;
    QVector<StoredRow> rows;
};

struct RepricingResult
{
    bool repriced = false; // false for an empty or 0 quantity, no customer, or an error
    double total = 0;      // RoundMoney of the line total for X
    QStringList messages;
    QString error;
};

// The mode of the outsourcing row the editor keeps for an outsourced part. That row holds the
// processing cost times the line quantity as its quantity at price 1, so it reprices as
// (quantity / Q0) x X.
inline const QString OutsourcingMode = QStringLiteral("按加工费用*产品数");

RepricingResult RecalcQuotation(const RepricingInput &in, double X, const PriceList &list, const CostingOptions &o);

// The part a row belongs to: its part text cut at the first "-".
QString RowPartName(const QString &part);

} // namespace costing
