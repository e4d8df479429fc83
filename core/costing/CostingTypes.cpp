/*
 * Keeps the price rows in one vector and answers lookups through hashes of row numbers into it.
 * setItems replaces the rows and rebuilds the four indexes but leaves bands and ratios alone. The
 * find methods and subProcessesOf return pointers into that vector, so a later setItems leaves
 * them dangling.
 */
#include "core/costing/CostingTypes.h"

namespace costing {

namespace {
QString keyOf(const QString &process, const QString &item)
{
    // The separator keeps pairs apart that would otherwise join alike: "ab" + "c" and "a" + "bc"
    // give different keys.
    return process + QChar(0x1f) + item;
}
} // namespace

void PriceList::setItems(QVector<PriceItem> rows)
{
    m_rows = std::move(rows);
    m_items.clear();
    m_subs.clear();
    m_children.clear();
    m_firstOfProcess.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        const PriceItem &r = m_rows.at(i);
        const QString key = keyOf(r.process, r.item);
        if (r.parent.isEmpty()) {
            if (!m_items.contains(key))
                m_items.insert(key, i);
        } else {
            if (!m_subs.contains(key))
                m_subs.insert(key, i);
            // Duplicates that m_subs skips are still listed under their parent.
            m_children[r.parent].append(i);
        }
        // Main and sub-process rows both count here.
        if (!m_firstOfProcess.contains(r.process))
            m_firstOfProcess.insert(r.process, i);
    }
}

void PriceList::setBands(const QString &item, QVector<PriceBand> bands)
{
    m_bands.insert(item, std::move(bands));
}

// The first ratio of a class stays; a repeated call does not change it, unlike setBands, which
// replaces.
void PriceList::setRatio(const QString &vipClass, double ratio)
{
    if (!m_ratios.contains(vipClass))
        m_ratios.insert(vipClass, ratio);
}

const PriceItem *PriceList::findItem(const QString &process, const QString &item) const
{
    const auto it = m_items.constFind(keyOf(process, item));
    return it == m_items.constEnd() ? nullptr : &m_rows.at(*it);
}

const PriceItem *PriceList::findSubProcess(const QString &process, const QString &item) const
{
    const auto it = m_subs.constFind(keyOf(process, item));
    return it == m_subs.constEnd() ? nullptr : &m_rows.at(*it);
}

QVector<const PriceItem *> PriceList::subProcessesOf(const QString &item) const
{
    QVector<const PriceItem *> out;
    if (item.isEmpty())
        return out;
    for (int i : m_children.value(item))
        out.append(&m_rows.at(i));
    return out;
}

QString PriceList::firstItemOf(const QString &process) const
{
    const auto it = m_firstOfProcess.constFind(process);
    return it == m_firstOfProcess.constEnd() ? QString() : m_rows.at(*it).item;
}

} // namespace costing
