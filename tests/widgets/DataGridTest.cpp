#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/UiErrors.h"
#include "platform/data/Query.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/widgets/GridFixtures.h"
#include <QHeaderView>
#include <QLineEdit>
#include <cmath>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <cmath>
#include <QVBoxLayout>

using widgets::DataGrid;
using widgets::FooterKind;
using widgets::FormatMarker;
using widgets::GridColumn;
using widgets::SortMarker;

class DataGridTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::DataSet> m_ds;
    std::unique_ptr<QWidget> m_win;
    DataGrid *m_grid = nullptr;

    // Grid columns: 0 code (read-only, footer "合计"), 1 name, 2 qty, 3 price, 4 amount (sum), 5 unit, 6 cur.
    void makeGrid(int rows)
    {
        m_ds = std::make_unique<db::DataSet>();
        m_ds->setObjectName(QStringLiteral("ItemQry"));
        gridtest::fillItems(*m_ds, rows);
        m_win = std::make_unique<QWidget>();
        m_win->resize(760, 320);
        auto *lay = new QVBoxLayout(m_win.get());
        m_grid = new DataGrid(m_win.get());
        m_grid->setObjectName(QStringLiteral("DBGridEh1"));
        lay->addWidget(m_grid);
        m_grid->setDataSet(m_ds.get());
        GridColumn *code = m_grid->addColumn(QStringLiteral("code"));
        code->setReadOnly(true);
        code->setFooterText(QStringLiteral("合计"));
        m_grid->addColumn(QStringLiteral("name"), {}, 120);
        m_grid->addColumn(QStringLiteral("qty"))->setMaxWidth(1002);
        m_grid->addColumn(QStringLiteral("price"))->setMaxWidth(1001);
        GridColumn *amount = m_grid->addColumn(QStringLiteral("amount"), {}, 90);
        amount->setMaxWidth(1000);
        amount->setFooterKind(FooterKind::Sum);
        m_grid->addColumn(QStringLiteral("unit"))->setPickList({QStringLiteral("张"), QStringLiteral("卷"), QStringLiteral("个")});
        m_grid->column(5)->setPickListStoresIndex(true);
        m_grid->addColumn(QStringLiteral("cur"));
        m_grid->setFooterVisible(true);
    }

    void show()
    {
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        m_win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
        m_grid->view()->setFocus();
        QCoreApplication::processEvents();
    }

    void selectCell(int row, int col)
    {
        m_ds->moveTo(row);
        m_grid->syncCurrentRow();
        m_grid->setCurrentColumn(col);
        QCoreApplication::processEvents();
    }

    QLineEdit *editor() const { return m_grid->editor(); }

private slots:
    void cleanup()
    {
        m_win.reset();
        m_ds.reset();
        widgets::setConfirmer({});
        widgets::setErrorReporter({});
    }

    // Rows that fit their text: a long text wraps and makes its row taller; short rows keep the
    // row height; switched off, every row is one line again.
    void rowsFitText()
    {
        makeGrid(3);
        m_ds->moveTo(1);
        m_ds->edit();
        m_ds->setValue(QStringLiteral("name"), QStringLiteral("生产中:印刷 25%, 折页 0%, 糊袋 100%, 模切 50%, 覆膜 75%, 烫金 10%"));
        m_ds->post();
        m_grid->setRowsFitText(true);
        show();
        QHeaderView *rows = m_grid->view()->verticalHeader();
        const int one = m_grid->rowHeight();
        QTRY_VERIFY(rows->sectionSize(1) >= 3 * QFontMetrics(m_grid->view()->font()).height());
        QCOMPARE(rows->sectionSize(0), one);
        QCOMPARE(rows->sectionSize(2), one);
        m_grid->setRowsFitText(false);
        rows->resizeSection(1, one);
        QCOMPARE(rows->sectionSize(1), one);
        QCOMPARE(rows->sectionResizeMode(1), QHeaderView::Interactive);
    }

    // A picture column given no title shows none over its arrows; a data column given none shows
    // its field's name.
    void untitledPictureColumn()
    {
        makeGrid(1);
        const int picture = m_grid->columnIndex(m_grid->insertColumn(0, QStringLiteral("PicArr"), QString(), 18));
        const int data = m_grid->columnIndex(m_grid->addColumn(QStringLiteral("note")));
        show();
        QAbstractItemModel *model = m_grid->view()->model();
        QCOMPARE(model->headerData(picture, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
        QCOMPARE(model->headerData(data, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("note"));
    }

    void footerSumFollowsTheData_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("expected");
        // Rows hold amounts 10, 20.5 and 30.
        QTest::newRow("as loaded") << "" << 60.5;
        QTest::newRow("unposted edit counts") << "edit" << 150.5;
        QTest::newRow("posted edit") << "edit,post" << 150.5;
        QTest::newRow("cancelled edit") << "edit,cancel" << 60.5;
        QTest::newRow("delete") << "delete" << 50.5;
        QTest::newRow("append unposted") << "append" << 65.5;
        QTest::newRow("append posted") << "append,post" << 65.5;
        QTest::newRow("cancelled insert") << "append,cancel" << 60.5;
        QTest::newRow("edit while controls disabled") << "disable,edit,post" << 150.5;
        QTest::newRow("emptied cell") << "edit,null,post" << 50.5;
        QTest::newRow("middle row deleted") << "second,delete" << 40.0;
        QTest::newRow("insert before the current row") << "second,insert,post" << 65.5;
        QTest::newRow("posted, then sorted") << "edit,post,sort" << 150.5;
        QTest::newRow("closed") << "close" << 0.0;
    }
    void footerSumFollowsTheData()
    {
        QFETCH(QString, op);
        QFETCH(double, expected);
        m_ds = std::make_unique<db::DataSet>();
        gridtest::defineItems(*m_ds);
        m_ds->open();
        for (double a : {10.0, 20.5, 30.0})
            m_ds->appendRecord({QStringLiteral("X"), QString(), 1.0, a, a});
        m_ds->first();
        m_win = std::make_unique<QWidget>();
        m_grid = new DataGrid(m_win.get());
        m_grid->setDataSet(m_ds.get());
        m_grid->addColumn(QStringLiteral("code"))->setFooterKind(FooterKind::Count);
        GridColumn *amount = m_grid->addColumn(QStringLiteral("amount"));
        amount->setFooterKind(FooterKind::Sum);
        amount->setMaxWidth(1000);
        QCOMPARE(m_grid->footerValue(0).toInt(), 3);
        QCOMPARE(m_grid->footerValue(1).toDouble(), 60.5);
        widgets::setConfirmer([](QWidget *, const QString &) { return true; });
        for (const QString &step : op.split(u',', Qt::SkipEmptyParts)) {
            if (step == QLatin1String("edit")) {
                m_ds->edit();
                m_ds->setValue(QStringLiteral("amount"), 100.0);
            } else if (step == QLatin1String("post")) {
                m_ds->post();
            } else if (step == QLatin1String("cancel")) {
                m_ds->cancel();
            } else if (step == QLatin1String("null")) {
                m_ds->setValue(QStringLiteral("amount"), QVariant());
            } else if (step == QLatin1String("second")) {
                m_ds->moveTo(1);
            } else if (step == QLatin1String("delete")) {
                if (m_ds->currentRow() < 0)
                    m_ds->moveTo(0);
                QVERIFY(m_grid->deleteCurrentRow());
            } else if (step == QLatin1String("insert")) {
                m_ds->insert();
                m_ds->setValue(QStringLiteral("amount"), 5.0);
            } else if (step == QLatin1String("sort")) {
                m_ds->setSort(QStringLiteral("amount DESC"));
            } else if (step == QLatin1String("append")) {
                m_ds->append();
                m_ds->setValue(QStringLiteral("amount"), 5.0);
            } else if (step == QLatin1String("disable")) {
                m_grid->footerValue(1); // computed once before the silent change
                m_ds->disableControls();
            } else if (step == QLatin1String("close")) {
                m_ds->close();
            }
        }
        QCOMPARE(m_grid->footerValue(1).toDouble(), expected);
        QCOMPARE(m_grid->footerSum(QStringLiteral("AMOUNT")), expected);
        QCOMPARE(m_grid->footerDisplayText(1), QString::number(expected, 'f', 2));
        if (m_ds->controlsDisabled())
            m_ds->enableControls();
    }

    // Sums follow each changed row by its old and new value; after any run of edits, inserts and
    // deletes anywhere in the list they must still equal a fresh sum over all rows. A grid only
    // shown keeps no per-row parts: the first change, of whatever kind, works them out.
    void footerFollowsRowByRow_data()
    {
        QTest::addColumn<int>("first");
        QTest::newRow("an edit first") << 0;
        QTest::newRow("an insert first") << 2;
        QTest::newRow("a delete first") << 3;
    }
    void footerFollowsRowByRow()
    {
        QFETCH(int, first);
        m_ds = std::make_unique<db::DataSet>();
        gridtest::defineItems(*m_ds);
        m_ds->open();
        for (int i = 0; i < 40; ++i)
            m_ds->appendRecord({QStringLiteral("X%1").arg(i), QString(), 1.0, 1.0, i % 7 == 0 ? QVariant() : QVariant(i * 1.25)});
        m_win = std::make_unique<QWidget>();
        m_grid = new DataGrid(m_win.get());
        m_grid->setDataSet(m_ds.get());
        m_grid->addColumn(QStringLiteral("code"))->setFooterKind(FooterKind::Count);
        m_grid->addColumn(QStringLiteral("amount"))->setFooterKind(FooterKind::Sum);
        widgets::setConfirmer([](QWidget *, const QString &) { return true; });
        auto freshSum = [&] {
            double sum = 0;
            const int fi = m_ds->fieldIndex(QStringLiteral("amount"));
            for (int r = 0; r < m_ds->recordCount(); ++r)
                sum += m_ds->valueAt(r, fi).toDouble();
            return sum;
        };
        QCOMPARE(m_grid->footerValue(1).toDouble(), freshSum());
        for (int step = first; step < first + 60; ++step) {
            const int row = (step * 13) % m_ds->recordCount();
            m_ds->moveTo(row);
            switch (step % 5) {
            case 0:
            case 1:
                m_ds->edit();
                m_ds->setValue(QStringLiteral("amount"), step % 2 ? QVariant(step * 0.5) : QVariant());
                m_ds->post();
                break;
            case 2:
                m_ds->insert();
                m_ds->setValue(QStringLiteral("amount"), step * 2.0);
                if (step % 3)
                    m_ds->post();
                else
                    m_ds->cancel();
                break;
            case 3:
                QVERIFY(m_grid->deleteCurrentRow());
                break;
            case 4:
                m_ds->edit();
                m_ds->setValue(QStringLiteral("amount"), 999.0);
                m_ds->cancel();
                break;
            }
            QVERIFY2(qAbs(m_grid->footerValue(1).toDouble() - freshSum()) < 1e-9, qPrintable(QString::number(step)));
            QCOMPARE(m_grid->footerValue(0).toInt(), m_ds->recordCount());
        }
    }

    void modelFollowsTheDataSetRowByRow()
    {
        makeGrid(1000);
        auto *model = m_grid->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        for (int i = 0; i < 100; ++i)
            m_ds->next();
        m_ds->moveTo(900);
        QCoreApplication::processEvents();
        QCOMPARE(resets.count() + inserted.count() + removed.count() + changed.count(), 0);
        m_ds->append();
        m_ds->setValue(QStringLiteral("code"), QStringLiteral("NEW"));
        m_ds->post();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model->rowCount(), 1001);
        QCOMPARE(model->displayText(1000, 0), QStringLiteral("NEW"));
        QVERIFY(changed.count() >= 1);
        m_ds->moveTo(3);
        const QString fifth = model->displayText(4, 0);
        m_ds->deleteRecord();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model->displayText(3, 0), fifth);
        QCOMPARE(resets.count(), 0);
        QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
        m_ds->setSort(QStringLiteral("code DESC")); // the dataset reorders all rows: one change of layout
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model->rowCount(), 1000);
        QCOMPARE(model->displayText(0, 0), QStringLiteral("NEW"));
    }

    void cellTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << "amount" << 1000 << "" << QVariant(2.346) << "2.35";
        QTest::newRow("price") << "price" << 1001 << "" << QVariant(2.5) << "2.500";
        QTest::newRow("quantity") << "qty" << 1002 << "" << QVariant(3.0) << "3.00";
        QTest::newRow("percent") << "qty" << 1003 << "" << QVariant(12.5) << "12.50";
        QTest::newRow("money with currency") << "amount" << 1004 << "" << QVariant(12.5) << "12.50 USD";
        QTest::newRow("money with currency, no amount") << "amount" << 1004 << "" << QVariant() << "";
        // Without a marker or format a fraction shows in the format of its kind, by its title.
        QTest::newRow("no marker: a quantity by its title") << "qty" << 0 << "" << QVariant(2.5) << "2.50";
        QTest::newRow("grouped format") << "amount" << 0 << "#,##0.00" << QVariant(1234567.5) << "1,234,567.50";
        QTest::newRow("date, Delphi letters") << "made" << 0 << "yyyy-mm-dd"
                                              << QVariant(QDateTime(QDate(2026, 1, 5), QTime(8, 30))) << "2026-01-05";
        QTest::newRow("date and minutes") << "made" << 0 << "yyyy-mm-dd hh:nn"
                                          << QVariant(QDateTime(QDate(2026, 1, 5), QTime(8, 30))) << "2026-01-05 08:30";
        QTest::newRow("date without format") << "made" << 0 << "" << QVariant(QDateTime(QDate(2026, 1, 5), QTime(0, 0)))
                                             << "2026-01-05";
        QTest::newRow("pick list index") << "unit" << 0 << "" << QVariant(1) << "卷";
        QTest::newRow("pick list index out of range") << "unit" << 0 << "" << QVariant(7) << "";
        QTest::newRow("record number") << "ROWNO" << 0 << "" << QVariant() << "2";
        QTest::newRow("row arrow has no text") << "picarr" << 0 << "" << QVariant() << "";
    }
    void cellTexts()
    {
        QFETCH(QString, field);
        QFETCH(int, maxWidth);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        m_ds = std::make_unique<db::DataSet>();
        gridtest::fillItems(*m_ds, 3);
        m_ds->moveTo(1);
        m_ds->edit();
        m_ds->setValue(QStringLiteral("cur"), QStringLiteral("USD"));
        if (m_ds->findField(field))
            m_ds->setValue(field, value);
        m_ds->post();
        m_win = std::make_unique<QWidget>();
        m_grid = new DataGrid(m_win.get());
        m_grid->setDataSet(m_ds.get());
        GridColumn *c = m_grid->addColumn(field);
        c->setMaxWidth(maxWidth);
        c->setDisplayFormat(format);
        c->setCurrencyField(QStringLiteral("cur"));
        if (field == QLatin1String("unit")) {
            c->setPickList({QStringLiteral("张"), QStringLiteral("卷"), QStringLiteral("个")});
            c->setPickListStoresIndex(true);
        }
        QCOMPARE(m_grid->model()->displayText(1, 0), expected);
    }

    void editTextSignalCarriesEveryKeystroke()
    {
        makeGrid(5);
        // A document recomputes the amount as the user types the quantity.
        connect(m_grid, &DataGrid::editTextChanged, this, [this](int col, const QString &text) {
            if (col != 2)
                return;
            bool ok = false;
            const double q = text.toDouble(&ok);
            if (ok)
                m_ds->setValue(QStringLiteral("amount"), q * m_ds->value(QStringLiteral("price")).toDouble());
        });
        show();
        selectCell(0, 2);
        QVERIFY(editor());
        QSignalSpy spy(m_grid, &DataGrid::editTextChanged);
        QTest::keyClicks(editor(), QStringLiteral("12."));
        QCOMPARE(editor()->text(), QStringLiteral("12.")); // the value written back does not clobber the typing
        QCOMPARE(m_ds->value(QStringLiteral("qty")).toDouble(), 12.0);
        QTest::keyClicks(editor(), QStringLiteral("5"));
        QStringList texts;
        for (const auto &args : spy)
            texts << args.at(1).toString();
        QCOMPARE(texts, QStringList({"1", "12", "12.", "12.5"}));
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QVERIFY(m_ds->state() == db::DataSet::State::Edit); // typing edits, leaving posts
        QCOMPARE(m_ds->value(QStringLiteral("amount")).toDouble(), 12.5 * 1.5);
        QCOMPARE(m_grid->footerValue(4).toDouble(), 12.5 * 1.5 + gridtest::itemAmount(1) + gridtest::itemAmount(2)
                                                        + gridtest::itemAmount(3) + gridtest::itemAmount(4));
    }

    // A figure longer than its cell opens showing its start (the caret at its first digit, the
    // whole text still selected so typing replaces it), not scrolled to its last digits.
    void longFigureOpensAtItsStart()
    {
        makeGrid(3);
        m_ds->moveTo(0);
        m_ds->edit();
        m_ds->setValue(QStringLiteral("qty"), 98765432109876.25);
        m_ds->post();
        show();
        m_grid->column(2)->setWidth(60);
        selectCell(0, 2);
        QVERIFY(editor());
        const QString text = editor()->text();
        QVERIFY2(editor()->fontMetrics().horizontalAdvance(text) > editor()->width(),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(editor()->width())));
        QCOMPARE(editor()->cursorPosition(), 0);
        QCOMPARE(editor()->selectedText(), text);
        QTest::keyClicks(editor(), QStringLiteral("7"));
        QCOMPARE(editor()->text(), QStringLiteral("7"));
    }

    // A person clicks the cell and types: the first key opens the editor with the cell's text
    // selected (so it is replaced), the rest go to the editor, Tab leaves the cell.
    void typingIntoTheFocusedCellReplacesAndRecomputes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("qty");
        QTest::newRow("plain") << QStringLiteral("40") << 40.0;
        QTest::newRow("decimal") << QStringLiteral("2.5") << 2.5;
        QTest::newRow("full-width digits stay text") << QStringLiteral("７") << 1.0; // row 0 keeps its quantity
    }
    void typingIntoTheFocusedCellReplacesAndRecomputes()
    {
        QFETCH(QString, keys);
        QFETCH(double, qty);
        makeGrid(3);
        QStringList seen;
        connect(m_grid, &DataGrid::editTextChanged, this, [&](int col, const QString &text) {
            if (col == 2)
                seen << text;
        });
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::typeIntoCell(m_grid, 0, QStringLiteral("qty"), keys));
        QCOMPARE(seen.last(), keys);
        QCOMPARE(m_ds->value(QStringLiteral("qty")).toDouble(), qty);
        QCOMPARE(m_grid->currentColumn(), 3); // Tab went on to the price
    }

    // Tab and Shift+Tab on a cell that opens no editor (a read-only column) move to the next or
    // prior cell as they do from an editor, and the focus stays in the grid: a person tabbing
    // along a bill's line must not land on the window's buttons halfway through it.
    void tabOnACellWithoutEditor_data()
    {
        QTest::addColumn<QString>("readOnly"); // besides "code", which always is
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("tab from the read-only first column") << QString() << "code" << int(Qt::Key_Tab) << "name";
        QTest::newRow("tab from a read-only price") << "price" << "price" << int(Qt::Key_Tab) << "amount";
        QTest::newRow("shift+tab from a read-only price") << "price" << "price" << int(Qt::Key_Backtab) << "qty";
    }
    void tabOnACellWithoutEditor()
    {
        QFETCH(QString, readOnly);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        makeGrid(3);
        // Something after the grid in the window's focus chain, as a bill's buttons are.
        auto *after = new QLineEdit(m_win.get());
        after->setObjectName(QStringLiteral("AfterEdt"));
        m_win->layout()->addWidget(after);
        if (!readOnly.isEmpty())
            m_grid->columnByField(readOnly)->setReadOnly(true);
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::clickCell(m_grid, 1, from));
        QVERIFY(!m_grid->editor());
        testsupport::pressKey(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(m_grid->column(m_grid->currentColumn())->fieldName(), to);
        QCOMPARE(m_grid->currentRow(), 1);
        QVERIFY2(m_grid->isAncestorOf(QApplication::focusWidget()), qPrintable(testsupport::focusName()));
    }

    // Every grid, as made, passes over cells that take no typing with Tab and Shift+Tab: the next
    // figure typed lands in a cell that keeps it.
    void tabPassesOverReadOnlyCellsInEveryGrid_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("tab over the read-only qty") << "name" << int(Qt::Key_Tab) << "price";
        QTest::newRow("shift+tab over the read-only qty") << "price" << int(Qt::Key_Backtab) << "name";
    }
    void tabPassesOverReadOnlyCellsInEveryGrid()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        makeGrid(3);
        m_grid->columnByField(QStringLiteral("qty"))->setReadOnly(true);
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::clickCell(m_grid, 1, from));
        testsupport::typeKeys(QStringLiteral("7"));
        testsupport::pressKey(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(m_grid->column(m_grid->currentColumn())->fieldName(), to);
        QCOMPARE(m_grid->currentRow(), 1);
    }

    // A cell that takes only a pick (its text comes from a list or a picker) drops a typed
    // character and says, once while the clerk stays in it, how it is filled.
    void pickOnlyCellSaysHowItIsFilled()
    {
        makeGrid(3);
        QStringList said;
        widgets::setNotifier([&](QWidget *, const QString &text) { said << text; });
        auto restore = qScopeGuard([] { widgets::setNotifier({}); });
        GridColumn *unit = m_grid->columnByField(QStringLiteral("cur"));
        unit->setTitle(QStringLiteral("币种"));
        unit->setCanInput(false);
        unit->addEditButton(widgets::EditButton{});
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::clickCell(m_grid, 0, QStringLiteral("cur")));
        const QVariant before = m_ds->value(QStringLiteral("cur"));
        testsupport::typeKeys(QStringLiteral("RMB"));
        QCOMPARE(m_ds->value(QStringLiteral("cur")), before);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QStringLiteral("币种")) && said.first().contains(QStringLiteral("只能选择")), qPrintable(said.first()));
        // Back in the cell from another one: said again.
        QVERIFY(testsupport::clickCell(m_grid, 0, QStringLiteral("name")));
        QVERIFY(testsupport::clickCell(m_grid, 0, QStringLiteral("cur")));
        testsupport::typeKeys(QStringLiteral("R"));
        QCOMPARE(said.size(), 2);
    }

    // A character typed into a read-only cell of a grid that takes typing elsewhere is dropped
    // and said once while the clerk stays there, naming the cell where the line's pick is made
    // when the grid has one beside it; a typed code lost without a word reads as taken.
    void readOnlyCellSaysWhereItIsFilled_data()
    {
        QTest::addColumn<bool>("picker"); // the name beside the code opens a picker by F2
        QTest::newRow("code filled by the name's pick") << true;
        QTest::newRow("a figure the line works out") << false;
    }
    void readOnlyCellSaysWhereItIsFilled()
    {
        QFETCH(bool, picker);
        makeGrid(3);
        QStringList said;
        widgets::setNotifier([&](QWidget *, const QString &text) { said << text; });
        auto restore = qScopeGuard([] { widgets::setNotifier({}); });
        m_grid->columnByField(QStringLiteral("code"))->setTitle(QStringLiteral("印件编号"));
        GridColumn *name = m_grid->columnByField(QStringLiteral("name"));
        name->setTitle(QStringLiteral("印件名称"));
        if (picker) {
            widgets::EditButton plus;
            plus.style = widgets::EditButtonStyle::Plus;
            plus.shortcut = QKeySequence(Qt::Key_F2);
            name->addEditButton(plus);
        }
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::clickCell(m_grid, 0, QStringLiteral("code")));
        const QVariant before = m_ds->value(QStringLiteral("code"));
        testsupport::typeKeys(QStringLiteral("KH4"));
        QCOMPARE(m_ds->value(QStringLiteral("code")), before);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QStringLiteral("“印件编号”不能直接输入")), qPrintable(said.first()));
        QCOMPARE(said.first().contains(QStringLiteral("“印件名称”")), picker);
        // Tab still moves on to the next cell that takes typing.
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(m_grid->column(m_grid->currentColumn())->fieldName(), QStringLiteral("name"));
    }

    // However a cell comes to take no typing, a character typed into it is dropped and said:
    // its field filled by the program, a window's filter dropping the key, an editor opened only
    // for its button, a figure the line works out (said as such). Rows read anew are told again.
    void everyCellTakingNoTypingSaysSo_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("words");
        QTest::newRow("a field the program fills") << QStringLiteral("name") << QStringLiteral("field") << QStringLiteral("不能直接输入");
        QTest::newRow("a key a window's filter drops") << QStringLiteral("code") << QStringLiteral("filter")
                                                       << QStringLiteral("“印件编号”不能直接输入");
        QTest::newRow("an editor opened for its button") << QStringLiteral("code") << QStringLiteral("button")
                                                         << QStringLiteral("“印件编号”只能选择");
        QTest::newRow("an amount the line works out") << QStringLiteral("amount") << QStringLiteral("money")
                                                      << QStringLiteral("由系统计算得出，不能直接输入");
    }
    void everyCellTakingNoTypingSaysSo()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(QString, words);
        makeGrid(3);
        QStringList said;
        widgets::setNotifier([&](QWidget *, const QString &text) { said << text; });
        auto restore = qScopeGuard([] { widgets::setNotifier({}); });
        m_grid->columnByField(QStringLiteral("code"))->setTitle(QStringLiteral("印件编号"));
        GridColumn *col = m_grid->columnByField(field);
        if (how == u"field") {
            m_ds->fieldByName(field)->setReadOnly(true);
        } else if (how == u"filter") {
            // A window keeping letters out of a column takes the key first.
            m_grid->setKeyFilter([](int column, QKeyEvent *) { return column == 0; });
        } else if (how == u"button") {
            widgets::EditButton pick;
            pick.style = widgets::EditButtonStyle::Ellipsis;
            col->addEditButton(pick);
        } else {
            col->setReadOnly(true);
            col->setFormatMarker(FormatMarker::Money);
        }
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::clickCell(m_grid, 0, field));
        QCOMPARE(m_grid->isEditorOpen(), how == u"button");
        const QVariant before = m_ds->value(field);
        const QString shown = m_grid->model()->displayText(0, m_grid->columnIndex(col));
        testsupport::typeKeys(QStringLiteral("7x"));
        QCOMPARE(m_ds->value(field), before);
        QCOMPARE(m_grid->model()->displayText(0, m_grid->columnIndex(col)), shown);
        QCOMPARE(m_ds->state(), db::DataSet::State::Browse);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(words), qPrintable(said.first()));
        // The rows read anew (another bill in the same grid): the cell in the same place is told again.
        m_ds->disableControls();
        m_ds->enableControls();
        QVERIFY(testsupport::clickCell(m_grid, 0, field));
        testsupport::typeKeys(QStringLiteral("7"));
        QCOMPARE(said.size(), 2);
        QCOMPARE(m_ds->value(field), before);
    }

    // What a document worked out from the typing stays when the cell is left: the raw text the
    // grid already wrote is not written over it again.
    void leavingTheCellKeepsWhatTheDocumentWrote()
    {
        makeGrid(3);
        connect(m_grid, &DataGrid::editTextChanged, this, [this](int col, const QString &text) {
            bool ok = false;
            const double q = text.toDouble(&ok);
            if (col == 2 && ok)
                m_ds->setValue(QStringLiteral("qty"), std::round(q * 1000) / 1000);
        });
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::typeIntoCell(m_grid, 0, QStringLiteral("qty"), QStringLiteral("2.3456")));
        QCOMPARE(m_ds->value(QStringLiteral("qty")).toDouble(), 2.346);
        // A text the grid could not write (no number) is written when the cell is left, as before.
        QVERIFY(testsupport::typeIntoCell(m_grid, 1, QStringLiteral("name"), QStringLiteral("纸")));
        QCOMPARE(m_ds->value(QStringLiteral("name")).toString(), QStringLiteral("纸"));
    }

    // Texts the number parser reads as NaN or an infinity are refused on leaving the cell with
    // the message any other text that is no number gets; the cell and the footer keep numbers.
    void nonFiniteNumbersAreRefusedInCells_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("nan") << QStringLiteral("nan");
        QTest::newRow("inf") << QStringLiteral("inf");
        QTest::newRow("-inf") << QStringLiteral("-inf");
        QTest::newRow("infinity") << QStringLiteral("infinity");
        QTest::newRow("letters, for comparison") << QStringLiteral("abc");
    }
    void nonFiniteNumbersAreRefusedInCells()
    {
        QFETCH(QString, keys);
        makeGrid(3);
        QStringList reported;
        widgets::setErrorReporter([&](const QString &m) { reported << m; });
        const double sumBefore = m_grid->footerValue(4).toDouble();
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(testsupport::typeIntoCell(m_grid, 0, QStringLiteral("price"), keys, Qt::Key_Return));
        QCOMPARE(reported.size(), 1);
        const QString title = m_grid->column(3)->lowerTitle().trimmed();
        QCOMPARE(db::RefusalText(reported[0]),
                 QStringLiteral("“%1”只能输入数字，“%2”不是数字").arg(title.isEmpty() ? QStringLiteral("price") : title, keys));
        QVERIFY(!db::RefusalKey(reported[0]).isEmpty());
        const double price = m_ds->value(QStringLiteral("price")).toDouble();
        QVERIFY(std::isfinite(price));
        QCOMPARE(price, 1.5);
        QVERIFY(std::isfinite(m_grid->footerValue(4).toDouble()));
        QCOMPARE(m_grid->footerValue(4).toDouble(), sumBefore);
    }

    void enterMovesToTheNextCell()
    {
        makeGrid(3);
        m_grid->column(2)->setVisible(false); // qty: skipped
        show();
        selectCell(0, 1);
        QTest::keyClicks(editor(), QStringLiteral("Kraft 80g"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(m_grid->currentColumn(), 3);
        QCOMPARE(m_ds->value(QStringLiteral("name")).toString(), QStringLiteral("Kraft 80g"));
        QVERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_Return); // price -> amount
        QTest::keyClick(editor(), Qt::Key_Return); // amount -> unit
        QTest::keyClick(editor(), Qt::Key_Return); // unit -> cur
        QCOMPARE(m_grid->currentColumn(), 6);
        QTest::keyClick(editor(), Qt::Key_Return); // past the last column: next row, its first cell that takes typing
        QCOMPARE(m_ds->currentRow(), 1);
        QCOMPARE(m_grid->currentColumn(), 1);
        QVERIFY(m_ds->state() == db::DataSet::State::Browse); // leaving the row posted it
        QCOMPARE(m_ds->valueAt(0, 1).toString(), QStringLiteral("Kraft 80g"));
        // Past the last cell of the last row a new row is appended...
        selectCell(2, 6);
        QTest::keyClick(m_grid->view()->focusWidget(), Qt::Key_Return);
        QCOMPARE(m_ds->recordCount(), 4);
        QVERIFY(m_ds->state() == db::DataSet::State::Insert);
        QCOMPARE(m_grid->currentColumn(), 1);
        // ...and dropped again when left untouched.
        QTest::keyClick(m_grid->view()->focusWidget(), Qt::Key_Up);
        QCOMPARE(m_ds->recordCount(), 3);
        QCOMPARE(m_ds->currentRow(), 2);
    }

    // Escape takes back the cell being typed and nothing else of the line: a second Escape in
    // the unchanged cell keeps what the line's other cells were given. The grid says once that it
    // put the typed line back (the window works its totals out again), not for an Escape over
    // nothing typed.
    void escapeRevertsOnlyTheCell()
    {
        makeGrid(3);
        show();
        selectCell(1, 1);
        QSignalSpy putBack(m_grid, &widgets::DataGrid::linePutBack);
        const QString before = m_ds->value(QStringLiteral("name")).toString();
        m_ds->edit();
        m_ds->setValue(QStringLiteral("memo"), QStringLiteral("改了"));
        QTest::keyClicks(editor(), QStringLiteral("abc"));
        QCOMPARE(putBack.count(), 0);
        QTest::keyClick(editor(), Qt::Key_Escape);
        QCOMPARE(editor()->text(), before);
        QCOMPARE(m_ds->value(QStringLiteral("name")).toString(), before);
        QVERIFY(m_ds->isEditing());
        QCOMPARE(putBack.count(), 1);
        QCOMPARE(putBack.first().first().toInt(), 1);
        QTest::keyClick(m_grid->view()->focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_ds->value(QStringLiteral("memo")).toString(), QStringLiteral("改了"));
        QTest::keyClick(m_grid->view()->focusWidget(), Qt::Key_Escape);
        QCOMPARE(putBack.count(), 1);
        QCOMPARE(m_ds->value(QStringLiteral("memo")).toString(), QStringLiteral("改了"));
        QVERIFY(m_ds->post());
        QCOMPARE(m_ds->value(QStringLiteral("memo")).toString(), QStringLiteral("改了"));
    }

    // A line just appended that nothing was written into goes on Escape.
    void escapeDropsAnUntouchedNewRow()
    {
        makeGrid(3);
        show();
        selectCell(2, 1);
        QTest::keyClick(editor(), Qt::Key_Down); // past the last row: a new row
        QCOMPARE(m_ds->recordCount(), 4);
        QTest::keyClick(m_grid->view()->focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_ds->recordCount(), 3);
        QVERIFY(!m_ds->isEditing());
    }

    void untouchedNewRowGoesWhenTheFocusLeaves_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("untouched: dropped") << false;
        QTest::newRow("typed into: kept") << true;
    }
    void untouchedNewRowGoesWhenTheFocusLeaves()
    {
        QFETCH(bool, typed);
        makeGrid(2);
        auto *other = new QLineEdit(m_win.get());
        m_win->layout()->addWidget(other);
        show();
        selectCell(1, 1);
        QTest::keyClick(editor(), Qt::Key_Down); // past the last row: a new row
        QCOMPARE(m_ds->recordCount(), 3);
        if (typed)
            QTest::keyClicks(editor(), QStringLiteral("x"));
        other->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(m_ds->recordCount(), typed ? 3 : 2);
        QVERIFY(m_ds->state() == (typed ? db::DataSet::State::Insert : db::DataSet::State::Browse));
    }

    void ticksGiveBookmarksInShownOrder()
    {
        makeGrid(6);
        m_grid->setReadOnly(true);
        m_grid->setMultiSelect(true);
        show();
        QHeaderView *ind = m_grid->view()->verticalHeader();
        auto clickRow = [&](int row) {
            const int y = ind->sectionViewportPosition(row) + ind->sectionSize(row) / 2;
            QTest::mouseClick(ind->viewport(), Qt::LeftButton, {}, QPoint(7, y));
        };
        QSignalSpy spy(m_grid, &DataGrid::ticksChanged);
        for (int row : {0, 2, 3, 2})
            clickRow(row);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(m_ds->currentRow(), 2); // a click also makes the row current
        m_ds->moveTo(5);
        m_grid->syncCurrentRow();
        QTest::keyClick(m_grid->view(), Qt::Key_Space);
        auto codes = [&] {
            QStringList out;
            for (qint64 bm : m_grid->tickedBookmarks()) {
                m_ds->gotoBookmark(bm);
                out << m_ds->value(QStringLiteral("code")).toString();
            }
            return out;
        };
        QCOMPARE(codes(), QStringList({"C000001", "C000004", "C000006"}));
        m_ds->setSort(QStringLiteral("code DESC"));
        QCOMPARE(codes(), QStringList({"C000006", "C000004", "C000001"}));
        QVERIFY(m_grid->isTicked(0));
        m_grid->tickAll();
        QCOMPARE(m_grid->tickedCount(), 6);
        m_grid->clearTicks();
        QVERIFY(m_grid->tickedBookmarks().isEmpty());
    }

    void titleClickSortsWithAMarker()
    {
        makeGrid(60);
        m_grid->setTitleSort(true);
        show();
        QHeaderView *hh = m_grid->view()->horizontalHeader();
        QSignalSpy clicks(m_grid, &DataGrid::titleClicked);
        auto clickTitle = [&](int col) {
            QTest::mouseClick(hh->viewport(), Qt::LeftButton, {},
                              QPoint(hh->sectionViewportPosition(col) + 10, hh->height() / 2));
        };
        clickTitle(2);
        QCOMPARE(m_ds->sort(), QStringLiteral("qty ASC"));
        QVERIFY(m_grid->column(2)->sortMarker() == SortMarker::Ascending);
        QCOMPARE(m_ds->valueAt(0, 2).toDouble(), 1.0);
        clickTitle(2);
        QCOMPARE(m_ds->sort(), QStringLiteral("qty DESC"));
        QCOMPARE(m_ds->valueAt(0, 2).toDouble(), 50.0);
        clickTitle(0);
        QCOMPARE(m_ds->sort(), QStringLiteral("code ASC"));
        QVERIFY(m_grid->column(2)->sortMarker() == SortMarker::None);
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(clicks.at(2).at(0).toInt(), 0);
    }

    // After a title click the current record stays current: the views move to its new row, bring
    // it into sight and open the editor there again, also when the new order leaves it in place.
    void titleClickFollowsTheCurrentRecord()
    {
        makeGrid(200);
        m_grid->setTitleSort(true);
        show();
        selectCell(3, 1);
        QTRY_VERIFY(editor());
        const QString code = m_ds->value(QStringLiteral("code")).toString();
        QHeaderView *hh = m_grid->view()->horizontalHeader();
        for (const QString &order : {QStringLiteral("code ASC"), QStringLiteral("code DESC")}) {
            QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, QPoint(hh->sectionViewportPosition(0) + 10, hh->height() / 2));
            QCOMPARE(m_ds->sort(), order);
            QCoreApplication::processEvents();
            const int row = order.endsWith(QLatin1String("DESC")) ? 196 : 3;
            QCOMPARE(m_ds->currentRow(), row);
            QCOMPARE(m_ds->value(QStringLiteral("code")).toString(), code);
            const QModelIndex cur = m_grid->view()->currentIndex();
            QCOMPARE(cur.row(), row);
            QCOMPARE(cur.column(), 1);
            QVERIFY(m_grid->view()->viewport()->rect().contains(m_grid->view()->visualRect(cur)));
            QTRY_VERIFY(editor());
            QVERIFY(m_grid->view()->visualRect(cur).contains(editor()->geometry().center()));
        }
    }

    void sortKeepsTheCurrentRecordAndTheFooter()
    {
        makeGrid(60);
        show();
        selectCell(7, 2);
        const QString code = m_ds->value(QStringLiteral("code")).toString();
        const double sum = m_grid->footerValue(4).toDouble();
        QVERIFY(sum > 0);
        m_grid->sortByColumn(2, SortMarker::Descending);
        QCoreApplication::processEvents();
        QCOMPARE(m_ds->value(QStringLiteral("code")).toString(), code);
        QVERIFY(m_ds->currentRow() != 7);
        QCOMPARE(m_grid->view()->currentIndex().row(), m_ds->currentRow());
        QCOMPARE(m_grid->model()->index(m_ds->currentRow(), 0).data().toString(), code);
        QCOMPARE(m_grid->footerValue(4).toDouble(), sum);
        // A row changed after the new order still reaches the sum.
        const double amount = m_ds->value(QStringLiteral("amount")).toDouble();
        m_ds->edit();
        m_ds->setValue(QStringLiteral("amount"), amount + 100);
        m_ds->post();
        QCOMPARE(m_grid->footerValue(4).toDouble(), sum + 100);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, answer);
        makeGrid(4);
        QStringList asked;
        widgets::setConfirmer([&](QWidget *, const QString &q) {
            asked << q;
            return answer;
        });
        show();
        selectCell(1, 1);
        QTest::keyClick(m_grid->view()->focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(asked, QStringList({QStringLiteral("删除记录吗？")}));
        QCOMPARE(m_ds->recordCount(), answer ? 3 : 4);
        QCOMPARE(m_grid->model()->rowCount(), m_ds->recordCount());
    }

    void currentRowFollowsBothWays()
    {
        makeGrid(200);
        show();
        m_ds->moveTo(150);
        QCoreApplication::processEvents();
        QCOMPARE(m_grid->view()->currentIndex().row(), 150);
        const QRect cell = m_grid->view()->visualRect(m_grid->view()->currentIndex());
        QVERIFY(m_grid->view()->viewport()->rect().contains(cell.center())); // scrolled into view
        // A click moves the dataset.
        const int row = m_grid->view()->rowAt(cell.center().y()) - 2;
        const QRect target = m_grid->view()->visualRect(m_grid->model()->index(row, 1));
        QTest::mouseClick(m_grid->view()->viewport(), Qt::LeftButton, {}, target.center());
        QCOMPARE(m_ds->currentRow(), row);
        // A refused scroll puts the grid back on the dataset's row.
        m_ds->on(db::DataSet::Event::BeforeScroll, [](db::DataSet &) { db::abort(); });
        const QRect other = m_grid->view()->visualRect(m_grid->model()->index(row - 1, 1));
        QTest::mouseClick(m_grid->view()->viewport(), Qt::LeftButton, {}, other.center());
        QCoreApplication::processEvents();
        QCOMPARE(m_ds->currentRow(), row);
        QCOMPARE(m_grid->view()->currentIndex().row(), row);
    }

    void pickListWritesTheChoice_data()
    {
        QTest::addColumn<bool>("firstEmpty");
        QTest::addColumn<int>("line");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("newEntry");
        QTest::newRow("second text") << false << 1 << QVariant(1) << false;
        QTest::newRow("with empty first line") << true << 3 << QVariant(2) << false;
        QTest::newRow("the empty first line") << true << 0 << QVariant(-1) << false;
        QTest::newRow("new entry writes nothing") << false << 3 << QVariant(0) << true;
    }
    void pickListWritesTheChoice()
    {
        QFETCH(bool, firstEmpty);
        QFETCH(int, line);
        QFETCH(QVariant, stored);
        QFETCH(bool, newEntry);
        makeGrid(3);
        m_grid->column(5)->setPickListFirstEmpty(firstEmpty);
        m_grid->column(5)->setPickListNewRecord(true);
        QSignalSpy accepted(m_grid, &DataGrid::dropDownAccepted);
        QSignalSpy entry(m_grid, &DataGrid::newEntryRequested);
        show();
        selectCell(0, 5);
        QTest::keyClick(editor(), Qt::Key_Down, Qt::AltModifier);
        auto *list = m_grid->findChild<widgets::DropDownList *>(QStringLiteral("dropDownList"));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->items().size(), 4 + (firstEmpty ? 1 : 0));
        QCOMPARE(list->list()->currentRow(), firstEmpty ? 1 : 0); // the cell's text "张"
        list->list()->setCurrentRow(line);
        QTest::keyClick(list->list(), Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(m_ds->value(QStringLiteral("unit")).toInt(), stored.toInt());
        QCOMPARE(entry.count(), newEntry ? 1 : 0);
        QCOMPARE(accepted.count(), newEntry ? 0 : 1);
    }

    void dropDownGridWritesSeveralFields()
    {
        makeGrid(3);
        db::DataSet currencies;
        gridtest::fillCurrencies(currencies);
        m_grid->column(6)->setDropDownDataSet(&currencies, {QStringLiteral("cur"), QStringLiteral("memo")}, 1);
        QSignalSpy opening(m_grid, &DataGrid::dropDownOpening);
        show();
        selectCell(0, 6);
        m_grid->clickEditButton(6, 0);
        QCOMPARE(opening.count(), 1);
        auto *popup = m_grid->findChild<widgets::DropDownGrid *>(QStringLiteral("dropDownGrid"));
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(currencies.value(QStringLiteral("code")).toString(), QStringLiteral("RMB")); // on the cell's value
        QVERIFY(!popup->grid()->column(1)->isVisible());
        currencies.locate(QStringLiteral("code"), QStringLiteral("EUR"));
        popup->accept();
        QCOMPARE(m_ds->value(QStringLiteral("cur")).toString(), QStringLiteral("EUR"));
        QCOMPARE(m_ds->value(QStringLiteral("memo")).toString(), QStringLiteral("欧元"));
        QCOMPARE(editor()->text(), QStringLiteral("EUR"));
    }

    void editButtonsAnswerClicksAndShortcuts()
    {
        makeGrid(3);
        widgets::EditButton hidden;
        hidden.style = widgets::EditButtonStyle::Plus;
        hidden.visible = false;
        hidden.shortcut = QKeySequence(Qt::Key_F2);
        m_grid->column(1)->addEditButton(hidden);
        widgets::EditButton dots;
        dots.style = widgets::EditButtonStyle::Ellipsis;
        m_grid->column(1)->addEditButton(dots);
        QSignalSpy spy(m_grid, &DataGrid::editButtonClicked);
        show();
        selectCell(0, 1);
        QTest::keyClick(editor(), Qt::Key_F2);
        QCOMPARE(editor()->actions().size(), 1); // only the visible button is drawn
        editor()->actions().first()->trigger();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(1).toInt(), 0);
        QCOMPARE(spy.at(1).at(1).toInt(), 1);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
    }

    // A column whose buttons change while its cell is being edited (a window offers the "+" by
    // row) shows the new ones in the open editor.
    void changedButtonsShowInTheOpenEditor()
    {
        makeGrid(3);
        widgets::EditButton plus;
        plus.style = widgets::EditButtonStyle::Plus;
        m_grid->column(1)->addEditButton(plus);
        QSignalSpy spy(m_grid, &DataGrid::editButtonClicked);
        show();
        QVERIFY(testsupport::clickCell(m_grid, 0, QStringLiteral("name")));
        QVERIFY(editor());
        QCOMPARE(editor()->actions().size(), 1);
        QList<widgets::EditButton> buttons = m_grid->column(1)->editButtons();
        buttons[0].visible = false;
        m_grid->column(1)->setEditButtons(buttons);
        QCOMPARE(editor()->actions().size(), 0);
        buttons[0].visible = true;
        m_grid->column(1)->setEditButtons(buttons);
        QCOMPARE(editor()->actions().size(), 1);
        editor()->actions().first()->trigger();
        QCOMPARE(spy.count(), 1);
    }

    // Alt with a letter in a cell editor is a window's accelerator, never text.
    void altLetterReachesTheWindow()
    {
        makeGrid(3);
        auto *ok = new QPushButton(QStringLiteral("确定(&O)"), m_win.get());
        m_win->layout()->addWidget(ok);
        QSignalSpy pressed(ok, &QPushButton::clicked);
        show();
        QVERIFY(testsupport::typeIntoCell(m_grid, 0, QStringLiteral("name"), QStringLiteral("ab"), Qt::Key_unknown));
        QVERIFY(editor() && editor()->hasFocus());
        testsupport::pressKey(Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(pressed.count(), 1); // an accelerator presses its button shortly after the key
        testsupport::pressKey(Qt::Key_X, Qt::AltModifier);
        QCOMPARE(editor()->text(), QStringLiteral("ab"));
        QCOMPARE(m_ds->value(QStringLiteral("name")).toString(), QStringLiteral("ab"));
        testsupport::typeKeys(QStringLiteral("c"));
        QCOMPARE(editor()->text(), QStringLiteral("abc"));
    }

    void readOnlyCellShowsItsButtonOnAClick_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown button") << true;
        QTest::newRow("hidden button only") << false;
    }
    // A read-only cell with an edit button: a click on the cell shows the button and a click on
    // the button runs it, while the text stays as it was; a button that is not shown leaves the
    // cell closed (its shortcut is the way there).
    void readOnlyCellShowsItsButtonOnAClick()
    {
        QFETCH(bool, shown);
        makeGrid(3);
        widgets::EditButton plus;
        plus.style = widgets::EditButtonStyle::Plus;
        plus.visible = shown;
        m_grid->column(0)->addEditButton(plus);
        QSignalSpy spy(m_grid, &DataGrid::editButtonClicked);
        show();
        const QString code = m_ds->valueAt(1, m_ds->fieldIndex(QStringLiteral("code"))).toString();
        QVERIFY(testsupport::clickCell(m_grid, 1, QStringLiteral("code")));
        QCOMPARE(m_grid->isEditorOpen(), shown);
        if (!shown)
            return;
        QVERIFY(editor()->hasFocus());
        QCOMPARE(editor()->text(), code);
        testsupport::typeKeys(QStringLiteral("x9"));
        testsupport::pressKey(Qt::Key_Backspace);
        QCOMPARE(editor()->text(), code);
        QCOMPARE(m_ds->valueAt(1, m_ds->fieldIndex(QStringLiteral("code"))).toString(), code);
        QList<QToolButton *> buttons = editor()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(buttons.size(), 1);
        QVERIFY(buttons.first()->isVisible());
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        // A read-only grid opens no cell, buttons or not.
        m_grid->setReadOnly(true);
        QVERIFY(testsupport::clickCell(m_grid, 2, QStringLiteral("code")));
        QVERIFY(!m_grid->isEditorOpen());
    }

    // A cell being edited when the window loses activation: the text is kept and the window comes
    // back with the cell still open, not with its default button focused (Enter would press it).
    void leavingTheWindowGivesTheFocusBackToTheGrid()
    {
        makeGrid(3);
        auto *ok = new QPushButton(QStringLiteral("确定"), m_win.get());
        ok->setDefault(true);
        m_win->layout()->addWidget(ok);
        show();
        QVERIFY(testsupport::typeIntoCell(m_grid, 1, QStringLiteral("name"), QStringLiteral("新名"), Qt::Key_unknown));
        QVERIFY(editor() && editor()->hasFocus());
        QWidget other;
        other.resize(100, 60);
        QVERIFY(testsupport::activate(&other));
        QCOMPARE(m_ds->valueAt(1, m_ds->fieldIndex(QStringLiteral("name"))).toString(), QStringLiteral("新名"));
        QVERIFY(testsupport::activate(m_win.get()));
        QVERIFY(m_grid->isEditorOpen());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor()));
        // Typing goes on in the cell.
        testsupport::typeKeys(QStringLiteral("2"));
        QCOMPARE(m_ds->valueAt(1, m_ds->fieldIndex(QStringLiteral("name"))).toString(), QStringLiteral("新名2"));
    }

    void frozenColumnsStayLeft()
    {
        makeGrid(20);
        m_grid->setFrozenColumns(2);
        show();
        auto *frozen = m_grid->frozenView();
        QVERIFY(frozen->isVisible());
        QVERIFY(!frozen->isColumnHidden(0) && !frozen->isColumnHidden(1) && frozen->isColumnHidden(2));
        QVERIFY(m_grid->view()->isColumnHidden(0) && !m_grid->view()->isColumnHidden(2));
        const int left = m_grid->columnLeft(1);
        m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->maximum());
        QCOMPARE(m_grid->columnLeft(1), left);
        QCOMPARE(m_grid->columnAt(left + 3), 1);
        selectCell(3, 1);
        QVERIFY(editor());
        QCOMPARE(editor()->parentWidget(), frozen->viewport());
    }

    // A grid without frozen columns lays out no rows in its hidden pane (a section per row at
    // every reset, over a million rows the better part of the build); frozen again, the pane shows
    // the rows, its columns and the shared current cell as before.
    void frozenPaneHoldsRowsOnlyWhenUsed()
    {
        makeGrid(30);
        show();
        auto *frozen = m_grid->frozenView();
        QCOMPARE(frozen->verticalHeader()->count(), 0);
        m_grid->setFrozenColumns(2);
        QCoreApplication::processEvents();
        QCOMPARE(frozen->verticalHeader()->count(), 30);
        QVERIFY(!frozen->isColumnHidden(1) && frozen->isColumnHidden(2));
        QCOMPARE(frozen->columnWidth(1), 120);
        m_grid->setFrozenColumns(0);
        QCoreApplication::processEvents();
        QVERIFY(!frozen->isVisible());
        QCOMPARE(frozen->verticalHeader()->count(), 0);
        QVERIFY(!m_grid->view()->isColumnHidden(0));
        m_ds->appendRecord({QStringLiteral("Z1"), QStringLiteral("新纸"), 1.0, 2.0, 2.0, 0, 0, QStringLiteral("RMB")});
        QScrollBar *bar = m_grid->view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
        m_grid->setFrozenColumns(1);
        QCoreApplication::processEvents();
        QCOMPARE(frozen->verticalHeader()->count(), 31);
        QCOMPARE(frozen->verticalScrollBar()->value(), bar->value()); // the frozen rows beside their rows
        QCOMPARE(frozen->selectionModel(), m_grid->view()->selectionModel());
        selectCell(5, 0);
        QCOMPARE(frozen->currentIndex().row(), 5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(m_ds->currentRow(), 6);
    }

    // The texts the grid paints are read from the cells as held (no QVariant): they are the texts
    // the column's format gives the values, for texts, NULLs, numbers in the system's formats and
    // dates with and without a time in several display formats, read from either engine and
    // for the row being edited.
    void paintedTextsAgreeWithTheFormat_data() { testsupport::addEngineRows(); }
    void paintedTextsAgreeWithTheFormat()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        con.execute(pg ? QStringLiteral("create table t (id integer primary key, name varchar(40), qty numeric(18,4), "
                                        "n integer, made timestamp(0))")
                       : QStringLiteral("create table t (id integer primary key, name varchar(40), qty real, n integer, "
                                        "made timestamp)"));
        const QVariantList names = {QStringLiteral("铜版纸 157g"), QVariant(), QStringLiteral(""), QStringLiteral("A-1")};
        const QVariantList qtys = {1234.5, QVariant(), -0.125, 7.0};
        const QVariantList mades = {QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("2026-03-02 08:30:15"), QVariant(),
                                    QStringLiteral("2025-12-31 23:59:59")};
        for (int i = 0; i < 12; ++i)
            con.execute(QStringLiteral("insert into t (id, name, qty, n, made) values (:id, :name, :qty, :n, :made)"),
                        {{QStringLiteral("id"), i}, {QStringLiteral("name"), names[i % 4]}, {QStringLiteral("qty"), qtys[i % 4]},
                         {QStringLiteral("n"), i % 3 == 0 ? QVariant() : QVariant(i * 1000)},
                         {QStringLiteral("made"), mades[(i / 2) % 4]}});
        db::Query q(&con, QStringLiteral("select id, name, qty, n, made, made as made2, made as made3, qty as qty2 from t order by id"));
        QVERIFY(q.open());
        QWidget win;
        win.resize(900, 400);
        auto *lay = new QVBoxLayout(&win);
        auto *grid = new DataGrid(&win);
        lay->addWidget(grid);
        grid->setDataSet(&q);
        for (const char *f : {"id", "name", "qty", "n", "made", "made2", "made3", "qty2"})
            grid->addColumn(QLatin1String(f), {}, 100);
        grid->column(2)->setMaxWidth(int(FormatMarker::Money));
        grid->column(5)->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        grid->column(6)->setDisplayFormat(QStringLiteral("yyyy年mm月dd日 hh:nn"));
        grid->column(7)->setDisplayFormat(QStringLiteral("#,##0.00"));
        QHash<QPair<int, int>, QString> painted;
        grid->setCellDrawHook([&painted](DataGrid::CellPaint &cell) {
            painted[{cell.row, cell.column}] = cell.text;
            cell.drawDefault();
        });
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        // The second row is being edited: its cells come from the edit buffer.
        q.moveTo(1);
        q.edit();
        q.setValue(QStringLiteral("name"), QStringLiteral("改过"));
        grid->syncCurrentRow();
        grid->view()->viewport()->repaint();
        int checked = 0;
        for (int row = 0; row < q.recordCount(); ++row)
            for (int col = 0; col < grid->columnCount(); ++col) {
                const auto it = painted.constFind({row, col});
                if (it == painted.constEnd())
                    continue;
                const int fi = grid->model()->fieldIndexOf(col);
                const QString want = grid->column(col)->formatValue(q.valueAt(row, fi), q.field(fi));
                QCOMPARE(*it, want);
                ++checked;
            }
        QCOMPARE(checked, 12 * 8);
        QCOMPARE(painted.value({1, 1}), QStringLiteral("改过"));
        QCOMPARE(painted.value({0, 5}), QStringLiteral("2026-03-01"));
        QCOMPARE(painted.value({2, 6}), QStringLiteral("2026年03月02日 08:30"));
        QCOMPARE(painted.value({0, 7}), QStringLiteral("1,234.50"));
        q.cancel();
    }

    // A price shows the price option's decimals and the further figures it carries, up to six, so
    // quantity × price reads as the amount beside it; money keeps its own decimals.
    void priceShowsTheFiguresItCarries_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("marker");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("worked from an amount") << "单价" << int(FormatMarker::Price) << 0.4188 << "0.4188";
        QTest::newRow("the option's decimals") << "单价" << int(FormatMarker::Price) << 0.5 << "0.500";
        QTest::newRow("six at most") << "单价" << int(FormatMarker::Price) << 1.23456789 << "1.234568";
        QTest::newRow("a whole price") << "单价" << int(FormatMarker::Price) << 12.0 << "12.000";
        QTest::newRow("unit price marked as money") << "单价" << int(FormatMarker::Money) << 0.0235 << "0.0235";
        QTest::newRow("money") << "金额" << int(FormatMarker::Money) << 70.18000000000001 << "70.18";
        QTest::newRow("price by its title") << "含税单价" << int(FormatMarker::None) << 0.4188 << "0.4188";
    }
    void priceShowsTheFiguresItCarries()
    {
        QFETCH(QString, title);
        QFETCH(int, marker);
        QFETCH(double, value);
        QFETCH(QString, shown);
        widgets::GridStyle &style = widgets::GridStyle::shared();
        const QString price = style.priceFormat;
        const QString money = style.moneyFormat;
        auto restore = qScopeGuard([&] {
            style.priceFormat = price;
            style.moneyFormat = money;
        });
        style.priceFormat = QStringLiteral("0.000");
        style.moneyFormat = QStringLiteral("0.00");
        db::DataSet ds;
        ds.addField(QStringLiteral("v"), QMetaType::Double);
        ds.open();
        ds.appendRecord({value});
        DataGrid grid;
        grid.setDataSet(&ds);
        GridColumn *c = grid.addColumn(QStringLiteral("v"), title, 80);
        c->setFormatMarker(FormatMarker(marker));
        QCOMPARE(c->formatValue(ds.value(QStringLiteral("v")), ds.fieldByName(QStringLiteral("v"))), shown);
    }
};

TAVREL_TEST(DataGridTest);
#include "DataGridTest.moc"
