#pragma once
// The filter dialog of the lists ("筛选") and the filter procedure the list windows run around it.
// The working rows (one per visible grid column: title, field, type word, operator, value from,
// value to) are kept in memory for this dialog alone, so two windows of one user never share
// them; the user's last criteria per field name are kept in Sys_FormatBillBackup.
#include "core/CaptionBarSkin.h"
#include "core/FilterBuilder.h"
#include <QDialog>
#include <QDate>
#include <QHash>

class QLabel;
class QFrame;
class QPushButton;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
}

class TSyst_Filter_ListRepFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TSyst_Filter_ListRepFrm(QWidget *parent = nullptr);

    db::DataSet *FilterQry = nullptr; // the working rows
    widgets::DataGrid *SetDbGrid = nullptr;
    QFrame *BottomShp = nullptr;
    QLabel *NoticeLbl = nullptr;
    QPushButton *BitBtn1 = nullptr;   // OK
    QPushButton *CancelBtn = nullptr;
    // The skinned caption bar; its maximise button only widens the dialog to the work area's
    // width at its left edge, keeping its top and height.
    ::CaptionBarParts CaptionBarParts;
    ::SavedBounds SavedBounds;

    void setCriteria(const QList<FilterCriterion> &criteria);
    QList<FilterCriterion> criteria() const;
    // The OK button: posts the edited row (a failed check keeps the dialog open) and closes
    // with Accepted.
    void BitBtn1Click();
    QString notice() const;

    // The "+" buttons of the value columns on the current row: value from for date rows and the
    // titles that have a picker, value to for date rows only.
    bool valueFromButtonVisible() const;
    bool valueToButtonVisible() const;
    // The buttons' commands: a picker chosen by the row's title puts its value into value from
    // with "等于"; the date dialog puts the chosen day into the value(s) with "在范围内".
    void ValueFromButtonClick();
    void ValueToButtonClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void updateValueButtons();
    bool chooseDate(QDate *date);
    void beforePost();
    void showNotice(const QString &text);
};

// The user's last criteria: field name (lower case) -> operator, value from, value to.
struct SavedCriterion
{
    QString op, from, to;
};
QHash<QString, SavedCriterion> LoadFilterBackup(const QString &userId);
// Replaces the user's saved criteria by the rows that have an operator, in one transaction.
void SaveFilterBackup(const QString &userId, const QList<FilterCriterion> &criteria);

// One working row per visible grid column with a field, in grid order, with the user's saved
// criterion for its field name when there is one.
QList<FilterCriterion> PrepareFilterCriteria(const widgets::DataGrid &grid, const QString &userId);

struct ListFilterResult
{
    bool accepted = false;   // the user confirmed and the criteria were usable
    bool opened = false;     // the list dataset was reopened on the statement
    QString sql;
    QVariantMap params;
};

// The filter command of the list windows: the dialog over the grid's visible columns, then on
// OK the criteria saved for the user and the statement "select * from source where criteria
// and extra" opened on the grid's dataset (a db::Query). Without criteria the list is reopened
// only when openWhenEmpty. A cancelled dialog or unusable criteria leave the list as it was;
// the latter show their message. extraParams are the values bound by the extra condition (their
// names must not start with "flt", the criteria's own prefix), so a condition such as the
// customers a user may see runs inside the statement with bound values. columns: the columns
// the statement reads in place of "*" (the list's own, plain names of the program).
ListFilterResult RunListFilter(widgets::DataGrid &grid, const QString &source, const QString &extraCondition = {},
                               bool openWhenEmpty = true, const QVariantMap &extraParams = {},
                               const QStringList &columns = {});
