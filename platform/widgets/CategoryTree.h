#pragma once
#include <QHash>
#include <QTreeWidget>
#include <functional>

namespace db {
class DataSet;
}

namespace widgets {

// A category tree bound to a dataset of categories. A category's level follows from the length
// of its code: FieldCodeRuls gives the code length of each level ("222": two characters per
// level, so "01" is on level 1, "0102" its child on level 2). Each node reads code + "|" + name.
// Adding, deleting and renaming go through the dataset (insert/post, delete, edit/post); the
// refusals are shown through the message handler with the caption "系统提示".
class CategoryTree : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
    Q_PROPERTY(QString FieldCodeName READ FieldCodeName WRITE setFieldCodeName)
    Q_PROPERTY(QString FieldCodeRuls READ FieldCodeRuls WRITE setFieldCodeRuls)
    Q_PROPERTY(int MaxLevel READ MaxLevel WRITE setMaxLevel)
public:
    using MessageHandler = std::function<void(const QString &caption, const QString &text)>;

    explicit CategoryTree(QWidget *parent = nullptr);

    db::DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(db::DataSet *dataSet);
    QString DataField() const { return m_codeField; }
    void setDataField(const QString &field) { m_codeField = field; }
    QString FieldCodeName() const { return m_nameField; }
    void setFieldCodeName(const QString &field) { m_nameField = field; }
    QString FieldCodeRuls() const { return m_rules; }
    void setFieldCodeRuls(const QString &rules);
    int MaxLevel() const { return m_maxLevel; }
    void setMaxLevel(int level) { m_maxLevel = level; }

    // Rebuilds every node from the dataset (opening it when closed), keeping the expanded
    // nodes and the current node where they still exist. "初始化数据失败！" and false when the
    // dataset cannot be read.
    bool Reload();

    // The two halves of a node's text; the current node when none is given.
    QString NodeCode(const QTreeWidgetItem *node = nullptr) const;
    QString NodeName(const QTreeWidgetItem *node = nullptr) const;
    QTreeWidgetItem *findNode(const QString &code) const { return m_nodes.value(code); }
    // The level a code of this length lies on (1 for the first), 0 when it fits none.
    int levelOfCode(const QString &code) const;

    bool AddNode(const QString &code, const QString &name);
    bool DeleteNode(const QString &code);
    bool RenameNode(const QString &code, const QString &name);

    // Where refusals go. The default handler, when set, serves every tree without its own; the
    // program sets it to its message box. Without either, a plain message box is shown.
    void setMessageHandler(MessageHandler handler) { m_messageHandler = std::move(handler); }
    static void setDefaultMessageHandler(MessageHandler handler);

signals:
    // The current node changed; empty code when there is none.
    void currentCodeChanged(const QString &code);

private:
    void showMessage(const QString &text);
    void selectNode(QTreeWidgetItem *node);
    QString parentCode(const QString &code) const;
    bool locateCode(const QString &code);

    db::DataSet *m_dataSet = nullptr; // cleared when the dataset goes
    QMetaObject::Connection m_dataSetGone;
    QString m_codeField;
    QString m_nameField;
    QString m_rules;
    QList<int> m_lengths; // cumulative code length of each level
    int m_maxLevel = 0;
    QHash<QString, QTreeWidgetItem *> m_nodes;
    MessageHandler m_messageHandler;
};

} // namespace widgets
