#pragma once
// The material dataset the material card and lists share, and the price look-ups the card shows.
#include <QString>
#include <functional>

namespace db {
class Query;
}

namespace materials {
// The program hands over its data module's shared material dataset; without it (tests, tools)
// the windows share a dataset of their own on the common connection. The rules are installed on
// first use.
void SetMaterialDataSetProvider(std::function<db::Query *()> provider);
db::Query *MaterialDataSet();
// Price boxes "02" and "04" of the card: the quotation price and the cost price of a material.
// They are the price look-ups unless a test installs its own sources.
using PriceSource = std::function<double(const QString &materialId)>;
void SetMaterialPriceSources(PriceSource quotationPrice, PriceSource costPrice);
double QuotationPriceOf(const QString &id);
double CostPriceOf(const QString &id);
} // namespace materials
