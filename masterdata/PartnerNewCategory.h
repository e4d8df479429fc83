#pragma once
// The category a new customer or supplier starts in while a picker's category tree chose it (the
// simple edition's pickers): set before the card opens, cleared after. Without one, a new row
// takes the category selected in the open list of its kind.
#include "masterdata/PostingRules.h"
#include <QString>
#include <utility>

namespace partners {
void SetNewPartnerCategory(PartnerKind kind, const std::pair<QString, QString> &category);
} // namespace partners
