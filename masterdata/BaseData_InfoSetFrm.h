#pragma once
// The simple edition's code-table editor: one small lookup table (categories, departments, job
// posts...) listed with its name and an optional second column, rows added, renamed and deleted.
// Rows still referred to elsewhere are neither renamed nor deleted.
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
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
    QLineEdit *NameEdt = nullptr;
    QLineEdit *SecondEdt = nullptr;
    QLabel *SecondLbl = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DelBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Re-reads the table (and checks the names handed over).
    bool LoadTable();
    // Adds a row with the next code and the typed name; false with a message on bad input.
    bool AddBtnClick();
    // Writes the typed name (and second value) into the current row.
    bool EditBtnClick();
    // Deletes the current row after the question.
    bool DelBtnClick();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The typed name (and second value) may be stored: not empty, the name in no other row
    // (keepId: the row being changed). False after the message.
    bool typedValuesOk(const QString &name, const QVariant &keepId);
    void showCurrent();
    bool currentRowInUse();
    int m_tableIndex = -1; // the row of the known code tables the editor is open on
    QString m_keyField;
    int m_codeWidth = 4;
    bool m_inUseByName = false;
};

// Shows the code-table editor over one table (created once, kept for the run). Nothing is returned:
// callers re-read the table when they need the new rows.
void ShowInfoSetForm(const QString &table, const QString &title, const QString &nameCaption, const QString &nameField,
                     const QString &secondCaption, const QString &secondField, const QString &idField, int inUseKind);
// The one editor of the run, created on first use.
TBaseData_InfoSetFrm *EnsureInfoSetForm();
