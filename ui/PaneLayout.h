#pragma once

#include <QWidget>

#include <functional>

namespace miravesk {

// The upper pane's new height after the pane area changed size: it keeps its share of the two
// panes' total. h1 and h2 are the heights after the change (the lower pane took all of it),
// previousSum the total they had before. Halves go to the even neighbour. With no previous total
// there is no share to keep, so the panes split the room evenly, as they are designed.
int ProportionalUpperHeight(int h1, int h2, int previousSum);

// The pane area of the main window: Panel1 on top, the splitter bar under it and Panel2 taking
// the rest. The area places them itself, so that the pane heights follow the window's own
// arithmetic and not a layout engine's.
class PaneArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSplitterHeight = 2;
    static constexpr int kMinimumDragHeight = 30;

    PaneArea(QWidget* upper, QWidget* lower, int designedUpperHeight, QWidget* parent = nullptr);

    int UpperHeight() const { return upperHeight_; }
    int LowerHeight() const;
    void SetUpperHeight(int height);

    // Runs on every change of the area's size, before the panes are placed again.
    void SetResizeHandler(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

    // Moves the boundary as a drag of the splitter bar to `upperHeight` would.
    void DragSplitterTo(int upperHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceChildren();

    QWidget* upper_;
    QWidget* lower_;
    QWidget* splitter_;
    int upperHeight_;
    std::function<void()> resizeHandler_;
};

} // namespace miravesk
