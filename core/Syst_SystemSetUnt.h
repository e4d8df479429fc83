#pragma once
// The system settings window ("系统设定"): the option rows of CodeRuls on the pages
// "流程控制" and "其他设置", and the account periods of a year on the page "会计期间".
// The simple edition shows its own subset of the options (SystemOptions(Edition::Simple)).
#include "core/Edition.h"
#include "core/FormatAllBillEdtFrm.h"
#include <QHash>
#include <QList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
namespace db {
class Connection;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

struct SystemOptionDef
{
    QString key;
    QString page;  // "流程控制" or "其他设置"
    QString group; // empty: outside any group
    QString label;
    char kind;     // 'c' check box ("-1"/"0"), 't' text, 'l' list (no typing)
    QStringList values; // list kind
    QString initial;    // shown when the table has no row for the key
};

// The options a window of the edition shows, in the order they are saved.
QList<SystemOptionDef> SystemOptions(Edition edition);
// Writes one option row: the value, or "0" when it is empty.
void SaveOption(db::Connection &con, const QString &key, const QString &value);
// Reads a stored check-box value: "-1", "1", "true", "yes", "on" are on, "0", "false", "no",
// "off" and "" off; ok is false for any other text.
bool OptionFlag(const QString &value, bool *ok);

class TSyst_SystemSetFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_SystemSetFrm(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *ExitBtn = nullptr;
    // account periods
    db::Query *KjqjQry = nullptr;
    widgets::DataGrid *KjqjGrd = nullptr;
    QSpinBox *YearEdt = nullptr;
    QDateEdit *StartDateEdt = nullptr;
    QPushButton *CreateBtn = nullptr;
    QPushButton *PeriodSaveBtn = nullptr;
    QAction *DeleteItm = nullptr;

    // The control of an option key (QCheckBox, QLineEdit or QComboBox), or nullptr.
    QWidget *optionControl(const QString &key) const { return m_controls.value(key); }
    QString optionValue(const QString &key) const;

    void loadOptions();
    void saveOptions(); // after the question
    void showYear(int year);
    void generatePeriods();
    void deletePeriod();
    void savePeriods();

protected:
    void onFormShow() override;

private:
    QWidget *buildOptionPage(const QString &page);
    // The option's control, named by its key and kept for loading and saving.
    QWidget *optionWidget(const SystemOptionDef &d);
    void markChanged();
    void linkDeliveryBoxes(QCheckBox *clicked);
    void setSaveVisible(bool on);
    void applyFormColor();
    void lockClosedDates();
    QString periodsRefusal() const;

    Edition m_edition;
    QList<SystemOptionDef> m_defs;
    QHash<QString, QWidget *> m_controls;
    bool m_loading = false;
    QHash<QString, QString> m_shown; // each option's value as loaded or last saved
};
