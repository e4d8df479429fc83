#include "platform/widgets/ChartPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadialGradient>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace widgets {

QString chartNumber(double value) {
  if (!std::isfinite(value)) return QString();
  QString text = QString::number(value, 'f', 2);
  while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
  return text == u"-0" ? QStringLiteral("0") : text;
}

namespace {

// The shaded look: light from the top left, the colour itself at the far edge.
QBrush shadedBrush(const QColor& base, bool radial) {
  if (radial) {
    QRadialGradient g(0.35, 0.35, 0.9);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(1, base.darker(130));
    return QBrush(g);
  }
  QLinearGradient g(0, 0, 1, 0);
  g.setCoordinateMode(QGradient::ObjectMode);
  g.setColorAt(0, base.lighter(150));
  g.setColorAt(0.45, base);
  g.setColorAt(1, base.darker(160));
  return QBrush(g);
}

// The category axis keeps one category per text and drops a repeated one, and with it the bars
// past the end of its shorter range (two receipts of one day): a repeat gets zero-width spaces
// appended, which read the same.
QStringList axisCategories(const QStringList& categories) {
  QStringList unique;
  for (const QString& c : categories) {
    QString text = c;
    while (unique.contains(text)) text += QChar(0x200B);
    unique << text;
  }
  return unique;
}

}  // namespace

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QChartView(new QChart, this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->chart()->legend()->setAlignment(Qt::AlignBottom);
  layout->addWidget(view_);
  connect(view_->chart(), &QChart::plotAreaChanged, this, [this] {
    fitPie();
    fitCategoryLabels();
  });
}

QChart* ChartPanel::chart() const { return view_->chart(); }

void ChartPanel::setTitle(const QString& title) {
  title_ = title;
  chart()->setTitle(title);
}

QString ChartPanel::title() const { return title_; }

void ChartPanel::setDepth(bool shaded) {
  if (depth_ == shaded) return;
  depth_ = shaded;
  redraw();
}

void ChartPanel::setMarks(bool shown) {
  if (marks_ == shown) return;
  marks_ = shown;
  redraw();
}

void ChartPanel::setSortedSlices(bool sorted) {
  if (sorted_ == sorted) return;
  sorted_ = sorted;
  if (kind_ == Kind::Pie) showPie(givenSlices_);
}

void ChartPanel::setLegendVisible(bool shown) {
  legend_ = shown;
  chart()->legend()->setVisible(shown);
}

void ChartPanel::setGridVisible(bool shown) {
  if (grid_ == shown) return;
  grid_ = shown;
  redraw();
}

void ChartPanel::setSeriesVisible(int index, bool shown) {
  if (index < 0 || index >= series_.size() || series_[index].visible == shown) return;
  series_[index].visible = shown;
  redraw();
}

bool ChartPanel::seriesVisible(int index) const {
  return index >= 0 && index < series_.size() && series_[index].visible;
}

void ChartPanel::setAxisTitles(const QString& categoryTitle, const QString& valueTitle) {
  axisXTitle_ = categoryTitle;
  axisYTitle_ = valueTitle;
  redraw();
}

void ChartPanel::setValueAxisTitle(const QString& title) {
  if (axisYTitle_ == title) return;
  axisYTitle_ = title;
  redraw();
}

void ChartPanel::showBars(const QStringList& categories, const QList<ChartSeries>& series) {
  kind_ = Kind::Bars;
  categories_ = categories;
  series_ = series;
  slices_.clear();
  redraw();
}

void ChartPanel::showLines(const QStringList& categories, const QList<ChartSeries>& series) {
  kind_ = Kind::Line;
  categories_ = categories;
  series_ = series;
  slices_.clear();
  redraw();
}

void ChartPanel::showPie(const QList<ChartItem>& items) {
  kind_ = Kind::Pie;
  givenSlices_ = items;
  slices_.clear();
  for (const ChartItem& item : items)
    if (std::isfinite(item.value) && item.value > 0) slices_.append(item);
  if (sorted_)
    std::stable_sort(slices_.begin(), slices_.end(),
                     [](const ChartItem& a, const ChartItem& b) { return a.value > b.value; });
  categories_.clear();
  series_.clear();
  redraw();
}

void ChartPanel::clear() {
  kind_ = Kind::None;
  categories_.clear();
  series_.clear();
  slices_.clear();
  givenSlices_.clear();
  redraw();
}

QStringList ChartPanel::markTexts() const {
  QStringList texts;
  if (kind_ == Kind::Pie) {
    double total = 0;
    for (const ChartItem& s : slices_) total += s.value;
    for (const ChartItem& s : slices_)
      texts << QStringLiteral("%1 %2 (%3%)")
                   .arg(s.label, chartNumber(s.value), QString::number(s.value / total * 100, 'f', 1));
    return texts;
  }
  for (const ChartSeries& s : series_)
    if (s.visible)
      for (double v : s.values) texts << chartNumber(v);
  return texts;
}

void ChartPanel::redraw() {
  QChart* c = chart();
  c->removeAllSeries();
  for (QAbstractAxis* axis : c->axes()) {
    // The chart deletes an axis's drawing later, and its grid and labels hang on the chart, not on
    // it: hidden first, they never stand behind the new axes.
    axis->hide();
    c->removeAxis(axis);
    delete axis;
  }
  c->setTitle(title_);
  c->setDropShadowEnabled(depth_);
  // A legend of unnamed series would show only empty markers.
  bool named = kind_ == Kind::Pie;
  for (const ChartSeries& s : series_) named = named || !s.name.isEmpty();
  c->legend()->setVisible(legend_ && named);
  switch (kind_) {
    case Kind::Bars: drawBars(false); break;
    case Kind::Line: drawBars(true); break;
    case Kind::Pie: drawPie(); break;
    case Kind::None: break;
  }
}

void ChartPanel::drawBars(bool lines) {
  QChart* c = chart();
  auto* axisX = new QBarCategoryAxis;
  axisX->append(axisCategories(categories_));
  auto* axisY = new QValueAxis;
  axisX->setTitleText(axisXTitle_);
  axisY->setTitleText(axisYTitle_);
  c->addAxis(axisX, Qt::AlignBottom);
  c->addAxis(axisY, Qt::AlignLeft);
  double low = 0, high = 0;
  for (const ChartSeries& s : series_)
    for (double v : s.values) {
      if (!std::isfinite(v) || !s.visible) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  if (high == low) high = low + 1;
  axisY->setRange(low, high * 1.1);
  axisY->applyNiceNumbers();
  axisX->setGridLineVisible(grid_);
  axisY->setGridLineVisible(grid_);
  fitCategoryLabels();

  if (lines) {
    for (int si = 0; si < series_.size(); ++si) {
      if (!series_[si].visible) continue;
      auto* line = new QLineSeries;
      line->setName(series_[si].name);
      const QList<double>& values = series_[si].values;
      for (int i = 0; i < values.size() && i < categories_.size(); ++i)
        line->append(i, std::isfinite(values[i]) ? values[i] : 0);
      line->setPointsVisible(true);
      line->setPointLabelsVisible(marks_);
      line->setPointLabelsFormat(QStringLiteral("@yPoint"));
      c->addSeries(line);
      if (series_[si].color.isValid()) line->setColor(series_[si].color);
      line->attachAxis(axisX);
      line->attachAxis(axisY);
      if (depth_) {
        QPen pen = line->pen();
        pen.setWidth(4);
        line->setPen(pen);
      }
      connect(line, &QLineSeries::clicked, this, [this, si](const QPointF& p) {
        emit itemClicked(si, int(std::lround(p.x())));
      });
    }
    return;
  }

  auto* bars = new QBarSeries;
  QList<int> shownIndex;  // the series of each bar set
  for (int si = 0; si < series_.size(); ++si) {
    const ChartSeries& s = series_[si];
    if (!s.visible) continue;
    auto* set = new QBarSet(s.name);
    for (int i = 0; i < categories_.size(); ++i)
      set->append(i < s.values.size() && std::isfinite(s.values[i]) ? s.values[i] : 0);
    bars->append(set);
    shownIndex << si;
  }
  bars->setLabelsVisible(marks_);
  bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  c->addSeries(bars);
  bars->attachAxis(axisX);
  bars->attachAxis(axisY);
  // The theme gives each set its colour when the series joins the chart unless the series
  // names its own; shade from that.
  const QList<QBarSet*> sets = bars->barSets();
  for (int i = 0; i < sets.size(); ++i) {
    const QColor own = series_[shownIndex[i]].color;
    if (own.isValid()) sets[i]->setColor(own);
    // The marks stand above the bars, on the chart's white: dark text reads on it.
    sets[i]->setLabelColor(Qt::black);
    if (depth_) sets[i]->setBrush(shadedBrush(sets[i]->color(), false));
  }
  connect(bars, &QBarSeries::clicked, this, [this, bars, shownIndex](int index, QBarSet* set) {
    emit itemClicked(shownIndex.value(int(bars->barSets().indexOf(set))), index);
  });
}

void ChartPanel::drawPie() {
  QChart* c = chart();
  auto* pie = new QPieSeries;
  const QStringList texts = markTexts();
  for (int i = 0; i < slices_.size(); ++i) {
    QPieSlice* slice = pie->append(slices_[i].label, slices_[i].value);
    slice->setLabel(marks_ ? texts.value(i) : slices_[i].label);
    slice->setLabelVisible(marks_);
  }
  pie->setPieSize(0.7);
  c->addSeries(pie);
  fitPie();
  if (depth_)
    for (QPieSlice* slice : pie->slices()) {
      slice->setBrush(shadedBrush(slice->color(), true));
      slice->setBorderColor(slice->color().darker(170));
    }
  connect(pie, &QPieSeries::clicked, this, [this, pie](QPieSlice* slice) {
    emit itemClicked(0, int(pie->slices().indexOf(slice)));
  });
}

// Category texts too wide for their share of the plot stand upright under their bars, so they
// read whole rather than cut short to their first characters.
void ChartPanel::fitCategoryLabels() {
  QChart* c = chart();
  for (QAbstractAxis* a : c->axes(Qt::Horizontal)) {
    auto* axis = qobject_cast<QBarCategoryAxis*>(a);
    if (!axis || axis->count() == 0) continue;
    const QFontMetrics fm(axis->labelsFont());
    int widest = 0;
    for (const QString& text : axis->categories()) widest = std::max(widest, fm.horizontalAdvance(text));
    const double share = c->plotArea().width() / axis->count();
    const int angle = share > 0 && widest + 8 > share ? -90 : 0;
    if (axis->labelsAngle() != angle) axis->setLabelsAngle(angle);
  }
}

void ChartPanel::fitPie() {
  if (kind_ != Kind::Pie)
    return;
  QPieSeries* pie = nullptr;
  for (QAbstractSeries* s : chart()->series())
    if ((pie = qobject_cast<QPieSeries*>(s)))
      break;
  if (!pie || pie->slices().isEmpty())
    return;
  const QRectF plot = chart()->plotArea();
  const qreal side = std::min(plot.width(), plot.height());
  if (side <= 0)
    return;
  // A mark stands at the end of an arm beside the pie: the widest one on either side, the
  // arm and a margin must fit beside the pie across the plot's width, a line of text above
  // and below it across its height.
  int widest = 0;
  int high = 0;
  for (const QPieSlice* slice : pie->slices()) {
    if (!slice->isLabelVisible())
      continue;
    const QFontMetrics fm(slice->labelFont());
    widest = std::max(widest, fm.horizontalAdvance(slice->label()));
    high = std::max(high, fm.height());
  }
  qreal size = 0.7;
  if (widest > 0) {
    const qreal arm = 0.15;  // of the radius, Qt's arm length
    // diameter d: d * (1 + arm) + 2 * (widest + margin) <= width, likewise for the height.
    const qreal across = (plot.width() - 2.0 * (widest + 8)) / (1 + arm);
    const qreal down = (plot.height() - 2.0 * (high + 8)) / (1 + arm);
    size = std::clamp(std::min(across, down) / side, 0.2, 0.7);
  }
  if (std::abs(pie->pieSize() - size) > 0.005)
    pie->setPieSize(size);
}

QImage ChartPanel::render(const QSize& size) const {
  view_->resize(size);
  view_->chart()->resize(size);
  return view_->grab().toImage();
}

}  // namespace widgets
