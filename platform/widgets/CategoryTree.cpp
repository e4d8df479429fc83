/*
 * Shows a dataset of coded categories as a tree and carries additions, deletions and renames back
 * to that dataset. Reload reads the rows, sorts them by code and builds the items, filling
 * m_nodes, the index from code to item that the other operations look up. A change goes to the
 * dataset first, and the tree follows only once the dataset has taken it. The code rules have to
 * be set before Reload: without them no code has a level, so every node lands at the top and
 * AddNode refuses each code.
 */
#include "platform/widgets/CategoryTree.h"
#include "platform/data/DataSet.h"
#include <QMessageBox>
#include <QSet>
#include <algorithm>

namespace widgets {

namespace {

CategoryTree::MessageHandler &defaultHandler()
{
    // Built at the first call, so it exists even when another static object sets the handler
    // during its own initialization.
    static CategoryTree::MessageHandler handler;
    return handler;
}

const QString Caption = QStringLiteral("系统提示");

} // namespace

CategoryTree::CategoryTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { emit currentCodeChanged(NodeCode(current)); });
}

void CategoryTree::setDataSet(db::DataSet *dataSet)
{
    // The old dataset's end must no longer reach this tree, or it would clear the pointer to the
    // new one.
    disconnect(m_dataSetGone);
    m_dataSet = dataSet;
    if (dataSet)
        m_dataSetGone = connect(dataSet, &QObject::destroyed, this, [this] { m_dataSet = nullptr; });
}

void CategoryTree::setFieldCodeRuls(const QString &rules)
{
    m_rules = rules;
    m_lengths.clear();
    int total = 0;
    // Each digit adds to a running total: "223" gives the lengths 2, 4 and 7. Zeros and characters
    // that are not digits are skipped, so the totals strictly rise.
    for (QChar c : rules) {
        const int n = c.digitValue();
        if (n > 0) {
            total += n;
            m_lengths << total;
        }
    }
}

void CategoryTree::setDefaultMessageHandler(MessageHandler handler)
{
    defaultHandler() = std::move(handler);
}

void CategoryTree::showMessage(const QString &text)
{
    if (m_messageHandler)
        m_messageHandler(Caption, text);
    else if (defaultHandler())
        defaultHandler()(Caption, text);
    else
        QMessageBox::information(this, Caption, text);
}

int CategoryTree::levelOfCode(const QString &code) const
{
    // The length has to match exactly: with lengths 2, 4 and 7 a code of four characters is on
    // level 2, one of three on none. An empty code fits none either, as each length is above zero.
    const int i = int(m_lengths.indexOf(int(code.size())));
    return i < 0 ? 0 : i + 1;
}

QString CategoryTree::parentCode(const QString &code) const
{
    const int level = levelOfCode(code);
    // The parent's length stands one place before the code's own, at level - 2 because levels
    // count from 1: "0102" under "222" gives "01". A code on level 1 or on no level has no parent.
    return level <= 1 ? QString() : code.left(m_lengths.at(level - 2));
}

QString CategoryTree::NodeCode(const QTreeWidgetItem *node) const
{
    if (!node)
        node = currentItem();
    // Both halves split at the first bar, so a name may hold bars itself: "01|A|B" is code "01"
    // and name "A|B".
    return node ? node->text(0).section(u'|', 0, 0) : QString();
}

QString CategoryTree::NodeName(const QTreeWidgetItem *node) const
{
    if (!node)
        node = currentItem();
    if (!node)
        return QString();
    const QString text = node->text(0);
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? QString() : text.mid(bar + 1);
}

bool CategoryTree::Reload()
{
    if (!m_dataSet)
        return false;
    // The rows are gathered in full before the tree is touched, so a read that fails leaves the
    // old nodes standing.
    std::vector<std::pair<QString, QString>> rows;
    try {
        // A before-open handler that refuses (Abort) ends the reload silently.
        if (!m_dataSet->isActive() && !m_dataSet->open())
            return false;
        const int codeIndex = m_dataSet->fieldIndex(m_codeField);
        const int nameIndex = m_dataSet->fieldIndex(m_nameField);
        // Caught below in this same function, so a missing field is reported like a failed read.
        if (codeIndex < 0 || nameIndex < 0)
            throw std::runtime_error("category fields missing");
        const int count = m_dataSet->recordCount();
        rows.reserve(size_t(count));
        for (int r = 0; r < count; ++r) {
            const QString code = m_dataSet->valueAt(r, codeIndex).toString().trimmed();
            if (!code.isEmpty())
                rows.emplace_back(code, m_dataSet->valueAt(r, nameIndex).toString().trimmed());
        }
    } catch (const std::exception &) {
        showMessage(QStringLiteral("初始化数据失败！"));
        return false;
    }
    // Codes sort parents before their children, so each parent exists when its child comes.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // Kept as codes, not as items, because clear() deletes the items.
    QSet<QString> expanded;
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        if (it.value()->isExpanded())
            expanded.insert(it.key());
    const QString current = NodeCode();

    // Listeners hear nothing of the passing states of the rebuild. The earlier blocking state is
    // put back afterwards, and one signal goes out only if the current code really differs.
    const bool wasBlocked = blockSignals(true);
    setUpdatesEnabled(false);
    clear();
    m_nodes.clear();
    m_nodes.reserve(qsizetype(rows.size()));
    QList<QTreeWidgetItem *> topLevel;
    for (const auto &[code, name] : rows) {
        if (m_nodes.contains(code))
            continue;
        // A code whose parent is missing hangs under its nearest ancestor, or at the top, so
        // that no category disappears from view.
        QTreeWidgetItem *parent = nullptr;
        // Each step gives a shorter code, so the walk ends: for "010203" without "0102" it tries
        // "0102", then "01".
        for (QString p = parentCode(code); !p.isEmpty() && !parent; p = parentCode(p))
            parent = m_nodes.value(p);
        auto *item = new QTreeWidgetItem(QStringList{code + u'|' + name});
        if (parent)
            parent->addChild(item);
        else
            topLevel << item;
        m_nodes.insert(code, item);
    }
    addTopLevelItems(topLevel);
    // An item takes its expanded state only once it belongs to a tree, so this follows
    // addTopLevelItems.
    for (const QString &code : expanded)
        if (QTreeWidgetItem *item = m_nodes.value(code))
            item->setExpanded(true);
    if (QTreeWidgetItem *item = m_nodes.value(current))
        setCurrentItem(item);
    setUpdatesEnabled(true);
    blockSignals(wasBlocked);
    if (NodeCode() != current)
        emit currentCodeChanged(NodeCode());
    return true;
}

void CategoryTree::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    setCurrentItem(node);
    scrollToItem(node);
    setFocus();
}

bool CategoryTree::locateCode(const QString &code)
{
    // Callers have checked m_dataSet. The match makes the row current, which is what deleteRecord
    // and edit work on.
    const int codeIndex = m_dataSet->fieldIndex(m_codeField);
    if (codeIndex < 0)
        return false;
    const int count = m_dataSet->recordCount();
    for (int r = 0; r < count; ++r)
        if (m_dataSet->valueAt(r, codeIndex).toString().trimmed() == code)
            return m_dataSet->moveTo(r);
    return false;
}

bool CategoryTree::AddNode(const QString &code, const QString &name)
{
    if (!m_dataSet)
        return false;
    const QString c = code.trimmed();
    const int level = levelOfCode(c);
    if (level == 0) {
        showMessage(QStringLiteral("请按照编码规则:") + m_rules + QStringLiteral("进行输入！"));
        return false;
    }
    if (level > 1 && !m_nodes.contains(parentCode(c))) {
        showMessage(QStringLiteral("没有找到相应的父节点！"));
        return false;
    }
    if (m_nodes.contains(c)) {
        showMessage(QStringLiteral("此节点已存在！"));
        return false;
    }
    // A MaxLevel of 0 sets no limit.
    if (m_maxLevel > 0 && level > m_maxLevel) {
        showMessage(QStringLiteral("最高不能超过") + QString::number(m_maxLevel) + QStringLiteral(" 层！"));
        return false;
    }
    try {
        if (!m_dataSet->append())
            return false;
        m_dataSet->setValue(m_codeField, c);
        m_dataSet->setValue(m_nameField, name);
        if (!m_dataSet->post()) {
            m_dataSet->cancel();
            return false;
        }
    } catch (...) {
        // The row is not kept half-typed; the error itself goes on to the caller.
        if (m_dataSet->isEditing())
            m_dataSet->cancel();
        throw;
    }
    Reload();
    // Looked up afresh, since Reload has replaced the items. If it failed there is no such node
    // and selectNode ignores the null; the row is posted all the same.
    selectNode(m_nodes.value(c));
    return true;
}

bool CategoryTree::DeleteNode(const QString &code)
{
    const QString c = code.trimmed();
    QTreeWidgetItem *node = m_nodes.value(c);
    if (!m_dataSet || !node)
        return false;
    if (node->childCount() > 0) {
        showMessage(QStringLiteral("有子节点存在！不能补删除！"));
        return false;
    }
    if (!locateCode(c) || !m_dataSet->deleteRecord())
        return false;
    // Out of the index before the item dies, so m_nodes holds no dangling pointer. Deleting an
    // item also takes it out of the tree.
    m_nodes.remove(c);
    delete node;
    return true;
}

bool CategoryTree::RenameNode(const QString &code, const QString &name)
{
    const QString c = code.trimmed();
    QTreeWidgetItem *node = m_nodes.value(c);
    if (!m_dataSet || !node || !locateCode(c))
        return false;
    try {
        if (!m_dataSet->edit())
            return false;
        m_dataSet->setValue(m_nameField, name);
        if (!m_dataSet->post()) {
            m_dataSet->cancel();
            return false;
        }
    } catch (...) {
        if (m_dataSet->isEditing())
            m_dataSet->cancel();
        throw;
    }
    // The code is unchanged, so the node keeps its place and its key, and no Reload is needed.
    node->setText(0, c + u'|' + name);
    selectNode(node);
    return true;
}

} // namespace widgets
