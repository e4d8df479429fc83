#pragma once
// The warehouse line lists: requisition and return lines (Kcgl_LLD_View), finished-goods receipt
// lines (Kcgl_pkd_View), material and product count lines (Kcgl_PDD_View, Kcgl_CCP_View) and
// product scrap lines (Kcgl_BFD_View). Each lists the audited lines of its kind made from the
// start of last month to the login day (the unaudited switch lists the unaudited ones), opens the
// line's bill and starts a new bill of its kind; the requisition and return lists have a filter
// tree. The simple edition has the requisition and receipt lists only, without audit conditions.
#include "purchasing/StockBillLists.h"

namespace storalists {

using billlists::Context;
using billlists::Statement;

// The kinds of warehouse line lists.
enum class Kind { Requisition, Return, ProductReceipt, MaterialCount, ProductCount, ProductScrap };

// The default list of a kind (unaudited: the switch is ticked).
Statement LineList(Kind kind, const Context &c, bool unaudited);
// The filter builder's condition.
QString LineCondition(Kind kind, const Context &c, bool unaudited, QVariantMap &params);
// The tree roots of the requisition and return lists.
QList<production::FilterRoot> LineRoots(Kind kind, const Context &c);

billlists::ListConfig LineListConfig(Kind kind);

} // namespace storalists
