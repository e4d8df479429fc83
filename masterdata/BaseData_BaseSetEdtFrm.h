#pragma once
// The base-settings editor ("基础信息"): the small lookup lists the rest of the program picks
// from. A tree at the left names the lists; choosing one brings its panel to the front (the edit
// boxes of the current row above a grid of its rows). The five commands at the top (add, edit,
// delete, cancel, save) act on the list showing. Each list is a description of
// masterdata/BaseData_BaseSet_Rules.h; the window only builds its panels from them.
#include "core/FormatAllBillEdtFrm.h"
#include "masterdata/BaseData_BaseSet_Rules.h"
#include <QMap>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DropDownList;
}

class TBaseData_BaseSetEdtFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_BaseSetEdtFrm(QWidget *parent = nullptr);

    enum class Mode { Browse, Insert, Edit };

    QTreeWidget *TreeView1 = nullptr;
    QStackedWidget *Pages = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DelBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *SaveBtn = nullptr;

    // The list showing and its parts.
    QString currentList() const;
    const baseset::ListDef &currentDef() const;
    widgets::DataGrid *grid() const;
    db::Query *query() const;
    QLineEdit *edit(const QString &field) const;   // of the list showing
    QToolButton *button(const QString &field) const; // its picker button
    QCheckBox *checkBox() const;                   // "印刷设备" or "分摊"
    QLabel *shareHint() const;                     // "双击查看分摊部门"
    widgets::DropDownList *dropDown() const { return m_dropDown; }
    Mode mode() const;
    // Chooses a list as a click on its tree item does.
    QTreeWidgetItem *treeItem(const QString &caption) const;

protected:
    void onFormShow() override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page
    {
        baseset::ListDef def;
        db::Query *query = nullptr;
        widgets::DataGrid *grid = nullptr;
        QMap<QString, QLineEdit *> edits;
        QMap<QString, QToolButton *> buttons;
        QCheckBox *check = nullptr;
        QLabel *hint = nullptr;
        Mode mode = Mode::Browse;
        QVariant ownKey;      // the key of the row being changed
        QVariantMap before;   // that row as it was
        bool nameLocked = false;
        QVariantMap picked;   // values set by a picker that have no edit (a salesman's code)
    };

    void buildPage(const baseset::ListDef &def);
    Page &page();
    const Page &page() const;
    void chooseList(int index);
    void showRow();
    void applyState();
    QVariantMap currentRow() const;
    QVariantMap typedValues() const;

    void AddClick();
    void EditClick();
    void DeleteClick();
    void CancelClick();
    void SaveClick();
    void EnterIn(QLineEdit *edit);
    void PickerClick(const QString &field);
    void typedWhileBrowsing();

    QList<Page> m_pages;
    int m_current = 0;
    widgets::DropDownList *m_dropDown = nullptr;
};
