#include "platform/widgets/ChartPanel.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QAbstractAxis>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QSignalSpy>
#include <QTest>
#include <QBarCategoryAxis>
#include <QScreen>
#include <QVBoxLayout>

using widgets::ChartItem;
using widgets::ChartPanel;
using widgets::ChartSeries;

class ChartPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void pieSlices_data();
  void pieSlices();
  void depthShadesWhatIsShown();
  void clickedBarNamesSeriesAndCategory();
  void rendersWithoutScreen();
  void axisTitlesAndLegendStayAcrossRedraws();
  void legendOnlyForNamedSeries_data();
  void legendOnlyForNamedSeries();
  void hiddenSeriesKeepTheirFigures();
  void sameDayBarsKeepTheirOwnPlace();
  void redrawnChartLooksLikeAFreshOne();
  void pieMarksFitBesideThePie_data();
  void pieMarksFitBesideThePie();
};

void ChartPanelTest::pieSlices_data() {
  QTest::addColumn<bool>("sorted");
  QTest::addColumn<QStringList>("marks");
  // 0 and negative shares are left out; shares are of what is drawn.
  QTest::newRow("sorted") << true
                          << QStringList{u"乙 300 (75.0%)"_qs, u"甲 100 (25.0%)"_qs};
  QTest::newRow("as given") << false
                            << QStringList{u"甲 100 (25.0%)"_qs, u"乙 300 (75.0%)"_qs};
}

void ChartPanelTest::pieSlices() {
  QFETCH(bool, sorted);
  QFETCH(QStringList, marks);
  ChartPanel panel;
  panel.setSortedSlices(sorted);
  panel.showPie({{u"甲"_qs, 100}, {u"丙"_qs, 0}, {u"乙"_qs, 300}, {u"丁"_qs, -20}});
  QCOMPARE(panel.markTexts(), marks);
  auto* pie = qobject_cast<QPieSeries*>(panel.chart()->series().value(0));
  QVERIFY(pie);
  QCOMPARE(pie->count(), 2);
  QCOMPARE(pie->slices().at(0)->label(), marks.at(0));
  QVERIFY(pie->slices().at(0)->isLabelVisible());
  panel.setMarks(false);
  pie = qobject_cast<QPieSeries*>(panel.chart()->series().value(0));
  QVERIFY(!pie->slices().at(0)->isLabelVisible());
}

void ChartPanelTest::depthShadesWhatIsShown() {
  ChartPanel panel;
  panel.showBars({u"01"_qs, u"02"_qs}, {ChartSeries{u"本年度"_qs, {5, 7.5}}, ChartSeries{u"上年度"_qs, {4, 2}}});
  auto* bars = qobject_cast<QBarSeries*>(panel.chart()->series().value(0));
  QVERIFY(bars);
  QCOMPARE(bars->barSets().size(), 2);
  QCOMPARE(bars->barSets().at(0)->at(1), 7.5);
  QVERIFY(!bars->barSets().at(0)->brush().gradient());
  panel.setDepth(true);
  bars = qobject_cast<QBarSeries*>(panel.chart()->series().value(0));
  QVERIFY(bars->barSets().at(0)->brush().gradient());
  QCOMPARE(panel.markTexts(), (QStringList{u"5"_qs, u"7.5"_qs, u"4"_qs, u"2"_qs}));
  panel.setDepth(false);
  bars = qobject_cast<QBarSeries*>(panel.chart()->series().value(0));
  QVERIFY(!bars->barSets().at(0)->brush().gradient());
}

void ChartPanelTest::clickedBarNamesSeriesAndCategory() {
  ChartPanel panel;
  panel.resize(600, 400);
  panel.showBars({u"202401"_qs, u"202402"_qs, u"202403"_qs}, {ChartSeries{u"金额"_qs, {10, 40, 20}}});
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QSignalSpy clicked(&panel, &ChartPanel::itemClicked);
  QChart* chart = panel.chart();
  auto* bars = chart->series().value(0);
  // The middle of the second bar, as a person aims the mouse.
  const QPointF inChart = chart->mapToPosition(QPointF(1, 20), bars);
  const QPoint inView = panel.view()->mapFromScene(chart->mapToScene(inChart));
  QTest::mouseClick(panel.view()->viewport(), Qt::LeftButton, {}, inView);
  QCOMPARE(clicked.size(), 1);
  QCOMPARE(clicked.at(0).at(0).toInt(), 0);
  QCOMPARE(clicked.at(0).at(1).toInt(), 1);
}

// The titles and the hidden legend are set once and hold for every chart drawn after.
void ChartPanelTest::axisTitlesAndLegendStayAcrossRedraws() {
  ChartPanel panel;
  panel.setLegendVisible(false);
  panel.setAxisTitles(u"月份"_qs, u"金额(元)"_qs);
  for (int round = 0; round < 2; ++round) {
    panel.showBars({u"202405"_qs, u"202406"_qs}, {ChartSeries{u"金额"_qs, {10, 20}}});
    QStringList titles;
    for (QAbstractAxis* axis : panel.chart()->axes()) titles << axis->titleText();
    titles.sort();
    QCOMPARE(titles, (QStringList{u"月份"_qs, u"金额(元)"_qs}));
    QVERIFY(!panel.chart()->legend()->isVisible());
    panel.setDepth(round == 0);
  }
  panel.showPie({{u"甲"_qs, 1}});
  QVERIFY(!panel.chart()->legend()->isVisible());
}

// Bars of unnamed series draw no legend (it would hold only empty markers); named ones and pies do.
void ChartPanelTest::legendOnlyForNamedSeries_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("pie");
  QTest::addColumn<bool>("shown");
  QTest::newRow("unnamed bars") << QString() << false << false;
  QTest::newRow("named bars") << u"销售额"_qs << false << true;
  QTest::newRow("pie") << QString() << true << true;
}

void ChartPanelTest::legendOnlyForNamedSeries() {
  QFETCH(QString, name);
  QFETCH(bool, pie);
  QFETCH(bool, shown);
  ChartPanel panel;
  if (pie)
    panel.showPie({{u"甲"_qs, 1}, {u"乙"_qs, 2}});
  else
    panel.showBars({u"202405"_qs, u"202406"_qs}, {ChartSeries{name, {10, 20}}});
  QCOMPARE(panel.chart()->legend()->isVisible(), shown);
}

void ChartPanelTest::rendersWithoutScreen() {
  ChartPanel panel;
  panel.setTitle(u"费用曲线"_qs);
  panel.showLines({u"01"_qs, u"02"_qs, u"03"_qs}, {ChartSeries{u"费用"_qs, {1, 3, 2}}});
  const QImage image = panel.render(QSize(400, 300));
  QCOMPARE(image.size(), QSize(400, 300));
  // Something besides the background was drawn.
  const QRgb corner = image.pixel(0, 0);
  bool drawn = false;
  for (int y = 0; y < image.height() && !drawn; y += 5)
    for (int x = 0; x < image.width() && !drawn; x += 5) drawn = image.pixel(x, y) != corner;
  QVERIFY(drawn);
}

// A hidden series draws nothing and stays hidden across redraws; shown again it comes back in its
// own colour, and a click on its bar still names it.
void ChartPanelTest::hiddenSeriesKeepTheirFigures() {
  ChartPanel panel;
  panel.resize(600, 400);
  panel.setGridVisible(false);
  panel.showBars({u"01"_qs, u"02"_qs}, {ChartSeries{u"本年度"_qs, {10, 40}, QColor(Qt::red)},
                                       ChartSeries{u"上年度"_qs, {5, 20}, QColor(Qt::green)}});
  panel.setSeriesVisible(0, false);
  panel.setDepth(true);
  auto* bars = qobject_cast<QBarSeries*>(panel.chart()->series().value(0));
  QVERIFY(bars);
  QCOMPARE(bars->barSets().size(), 1);
  QCOMPARE(bars->barSets().at(0)->at(1), 20.0);
  QCOMPARE(panel.markTexts(), (QStringList{u"5"_qs, u"20"_qs}));
  QVERIFY(!panel.seriesVisible(0));
  QCOMPARE(panel.series().at(0).values.at(1), 40.0);
  QVERIFY(!panel.chart()->axes(Qt::Vertical).at(0)->isGridLineVisible());
  panel.setSeriesVisible(0, true);
  bars = qobject_cast<QBarSeries*>(panel.chart()->series().value(0));
  QCOMPARE(bars->barSets().size(), 2);
  panel.setDepth(false);
  bars = qobject_cast<QBarSeries*>(panel.chart()->series().value(0));
  QCOMPARE(bars->barSets().at(0)->color(), QColor(Qt::red));
  QCOMPARE(bars->barSets().at(1)->color(), QColor(Qt::green));
  panel.setSeriesVisible(0, false);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QSignalSpy clicked(&panel, &ChartPanel::itemClicked);
  QChart* chart = panel.chart();
  const QPointF inChart = chart->mapToPosition(QPointF(1, 10), chart->series().value(0));
  QTest::mouseClick(panel.view()->viewport(), Qt::LeftButton, {}, panel.view()->mapFromScene(chart->mapToScene(inChart)));
  QCOMPARE(clicked.size(), 1);
  QCOMPARE(clicked.at(0).at(0).toInt(), 1);
  QCOMPARE(clicked.at(0).at(1).toInt(), 1);
}

// Two receipts of one day are two bars under two equal labels: the category axis keeps a place
// for each (it would drop the repeated text and the bars past its shorter range).
void ChartPanelTest::sameDayBarsKeepTheirOwnPlace() {
  ChartPanel panel;
  const QStringList days{u"260305"_qs, u"260305"_qs, u"260306"_qs};
  panel.showBars(days, {ChartSeries{u"数量"_qs, {1200, 100, 50}}});
  auto* axis = qobject_cast<QBarCategoryAxis*>(panel.chart()->axes(Qt::Horizontal).value(0));
  QVERIFY(axis);
  QCOMPARE(axis->count(), 3);
  QStringList shown;
  for (const QString& c : axis->categories()) shown << QString(c).remove(QChar(0x200B));
  QCOMPARE(shown, days);
  QCOMPARE(panel.categories(), days);
}

// A chart shown again for other figures, as the purchase chart reopened for another material,
// comes on screen just as a chart drawn with those figures from the start: nothing of the old
// value axis stays behind the new one.
void ChartPanelTest::redrawnChartLooksLikeAFreshOne() {
  auto draw = [](ChartPanel& panel, const QStringList& days, const QList<double>& values) {
    panel.setTitle(u"价格走势变化图"_qs);
    panel.showBars(days, {ChartSeries{u"价格"_qs, values}});
  };
  auto onScreen = [](QWidget& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return QImage();
    // On screen once the chart has settled: two grabs a turn of the event loop apart agree.
    QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    for (int i = 0; i < 100; ++i) {
      QTest::qWait(5);
      QImage next = w.screen()->grabWindow(w.winId()).toImage();
      if (next == shot) break;
      shot = std::move(next);
    }
    return shot;
  };
  struct Host {
    QWidget window;
    ChartPanel* chart;
    Host() : chart(new ChartPanel(&window)) {
      window.resize(620, 420);
      (new QVBoxLayout(&window))->addWidget(chart);
      chart->setDepth(true);
      chart->setLegendVisible(false);
    }
  };
  Host reused;
  draw(*reused.chart, {u"260305"_qs, u"260306"_qs, u"260308"_qs}, {0.5, 0.6, 12000.75});
  QVERIFY(!onScreen(reused.window).isNull());
  reused.window.hide();
  draw(*reused.chart, {u"260307"_qs}, {2});
  const QImage again = onScreen(reused.window);
  Host fresh;
  draw(*fresh.chart, {u"260307"_qs}, {2});
  const QImage first = onScreen(fresh.window);
  QVERIFY(!again.isNull());
  QCOMPARE(again, first);
}

// A pie in a window at its first size: the marks around the pie (a customer's name, the figure
// and the share) stay inside the chart, the pie giving up room for them.
void ChartPanelTest::pieMarksFitBesideThePie_data() {
  QTest::addColumn<QSize>("size");
  // The chart's room in a report window at its first size (900 × 580).
  QTest::newRow("report window") << QSize(880, 440);
}

void ChartPanelTest::pieMarksFitBesideThePie() {
  QFETCH(QSize, size);
  ChartPanel panel;
  panel.resize(size);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.showPie({{u"深圳市美味食品有限公司"_qs, 48210.5},
                 {u"东莞市长安镇某某彩色印刷包装有限公司"_qs, 31877.25},
                 {u"广州白云纸品厂"_qs, 12034},
                 {u"佛山市南海区包装材料有限公司"_qs, 6100.75}});
  QApplication::processEvents();
  auto* pie = qobject_cast<QPieSeries*>(panel.chart()->series().value(0));
  QVERIFY(pie);
  const QRectF plot = panel.chart()->plotArea();
  const qreal radius = pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
  // Each mark stands at the end of its arm (an arm is 0.15 of the radius), as wide as its text.
  const QRectF chartRect(QPointF(0, 0), panel.chart()->size());
  for (const QPieSlice* slice : pie->slices()) {
    const qreal widest = QFontMetricsF(slice->labelFont()).horizontalAdvance(slice->label());
    const qreal reach = radius * (1 + slice->labelArmLengthFactor()) + widest;
    QVERIFY2(plot.center().x() - reach >= chartRect.left() && plot.center().x() + reach <= chartRect.right(),
             qPrintable(slice->label()));
  }
}

TAVREL_TEST(ChartPanelTest);
#include "ChartPanelTest.moc"
