#pragma once
// Statements of the product-category rights window: users, categories and a user's rights (:u).
#include <QString>

namespace goodsassortpower {

QString UsersSql();
QString CategoriesSql();
QString UserRightsSql();

} // namespace goodsassortpower
