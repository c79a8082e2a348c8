#include "PaneLayout.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace miravesk {

int ProportionalUpperHeight(int h1, int h2, int previousSum) {
    const std::int64_t total = std::int64_t{h1} + h2;
    if (total <= 0)
        return 0;
    const double share = previousSum > 0 ? static_cast<double>(total * h1) / previousSum
                                         : static_cast<double>(total) / 2.0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(share);
    return static_cast<int>(std::clamp(rounded, 0.0, static_cast<double>(total)));
}

namespace {

// The bar between the panes; dragging it moves the boundary.
class SplitterBar : public QWidget {
public:
    SplitterBar(PaneArea* area) : QWidget(area), area_(area) {
        setObjectName(QStringLiteral("Splitter1"));
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        grabOffset_ = event->position().toPoint().y();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int barTop = mapToParent(event->position().toPoint()).y() - grabOffset_;
        area_->DragSplitterTo(barTop);
        event->accept();
    }

private:
    PaneArea* area_;
    int grabOffset_ = 0;
};

} // namespace

PaneArea::PaneArea(QWidget* upper, QWidget* lower, int designedUpperHeight, QWidget* parent)
    : QWidget(parent), upper_(upper), lower_(lower), splitter_(new SplitterBar(this)),
      upperHeight_(designedUpperHeight) {
    upper_->setParent(this);
    lower_->setParent(this);
    setMinimumSize(0, 0);
    PlaceChildren();
}

int PaneArea::LowerHeight() const {
    return std::max(0, height() - upperHeight_ - kSplitterHeight);
}

void PaneArea::SetUpperHeight(int height) {
    upperHeight_ = std::max(0, height);
    PlaceChildren();
}

void PaneArea::DragSplitterTo(int upperHeight) {
    const int room = height() - kSplitterHeight;
    // Each pane keeps its minimum while dragging, unless the area is too small for both.
    const int highest = std::max(kMinimumDragHeight, room - kMinimumDragHeight);
    SetUpperHeight(std::clamp(upperHeight, std::min(kMinimumDragHeight, room), highest));
}

void PaneArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resizeHandler_)
        resizeHandler_();
    PlaceChildren();
}

void PaneArea::PlaceChildren() {
    const int w = width();
    upper_->setGeometry(0, 0, w, upperHeight_);
    splitter_->setGeometry(0, upperHeight_, w, kSplitterHeight);
    lower_->setGeometry(0, upperHeight_ + kSplitterHeight, w, LowerHeight());
}

} // namespace miravesk
