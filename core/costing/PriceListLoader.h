#pragma once
// Reads the costing's inputs from the database: the process price list (gxprice in list order,
// the graded bands of gxprice1, the vipsort ratios) and the spoilage settings (Base_FzSet).
#include "core/costing/CostingTypes.h"
#include "core/costing/Imposition.h"

namespace db {
class Connection;
}

namespace costing {

// Every gxprice row in list order (fstrgxid, fstrGxname, fintorder), all bands and ratios.
PriceList LoadPriceList(db::Connection &con);
// The first Base_FzSet row; all zero when the table has none.
SpoilageSettings LoadSpoilageSettings(db::Connection &con);

} // namespace costing
