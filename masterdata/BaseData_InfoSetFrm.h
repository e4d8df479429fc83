#pragma once
// The simple edition's code-table editor: one small lookup table (categories, departments, job
// posts...) listed with its name and an optional second column. A row is added (增加) or changed
// (修改), typed into the edits, then stored (保存) or dropped (取消); the edits take typing only
// meanwhile. Rows still referred to elsewhere are neither changed nor deleted.
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbEdit;
}

class TBaseData_InfoSetFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_InfoSetFrm(QWidget *parent = nullptr);

    // ---- set by the caller before showing ----
    QString TableName;
    QString Title;
    QString NameCaption;
    QString NameField;
    QString SecondCaption; // empty: no second column
    QString SecondField;
    QString IdField;
    int InUseKind = 0; // > 0: IsRecordInUse is asked before a row is renamed or deleted

    QLabel *TitleLbl = nullptr; // Title + "列表"
    QLabel *NameLbl = nullptr;
    widgets::DataGrid *InfoGrd = nullptr;
    db::Query *InfoQry = nullptr;
    widgets::DbEdit *NameEdt = nullptr;
    widgets::DbEdit *SecondEdt = nullptr;
    QLabel *SecondLbl = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *DelBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Re-reads the table (and checks the names handed over).
    bool LoadTable();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bindEvents();
    // Edits and commands follow the table's state: typing only while a row is added or changed.
    void followState();
    // The typed name (and second value) may be stored: not empty, the name in no other row
    // (the row being changed may keep its own). False after the message.
    bool typedValuesOk();
    // The next code: one above the highest numeric code, at least four digits.
    QString nextCode();
    // Aborts a change or delete of a row other tables still refer to, after the message.
    void refuseRowInUse();
    void store();
    int m_tableIndex = -1; // the row of the known code tables the editor is open on
    QString m_keyField;
    bool m_inUseByName = false;
};

// Shows the code-table editor over one table (created once, kept for the run). Nothing is returned:
// callers re-read the table when they need the new rows.
void ShowInfoSetForm(const QString &table, const QString &title, const QString &nameCaption, const QString &nameField,
                     const QString &secondCaption, const QString &secondField, const QString &idField, int inUseKind);
// The one editor of the run, created on first use.
TBaseData_InfoSetFrm *EnsureInfoSetForm();
