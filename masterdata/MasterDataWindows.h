#pragma once
// The master-data windows in the window registry, and the shared customer and supplier datasets
// they edit.
#include "masterdata/PostingRules.h"
#include <functional>

namespace db {
class Query;
}

void RegisterMasterDataWindows();

namespace partners {
// The program hands over its data module's shared datasets; without them (tests, tools) the
// windows share datasets of their own on the common connection. The rules are installed on
// first use.
void SetPartnerDataSetProvider(std::function<db::Query *(PartnerKind)> provider);
db::Query *PartnerDataSet(PartnerKind kind);
} // namespace partners
