#pragma once

#include <QTableWidget>

namespace editor {

class EditGridView;

// SlotGrid: beside EditGrid, the names of the six elements, one row each. Choosing a row makes
// its element the current one (the window listens to currentCellChanged); the grid follows
// EditGrid's rows: it is as high as EditGrid shows them and scrolls with them.
class SlotGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit SlotGridView(EditGridView &editGrid, QWidget *parent = nullptr);

    // The name of element `element` (1..6), in its row and as its row's header; a name the
    // column cuts shows whole in its tooltip.
    void setElementName(int element, const QString &name);
    QString elementName(int element) const;
    // While a Clublight song plays, a meter beside each row shows the level (0..1) of its
    // channel's band; -1 shows none. Screen readers read the level in tenths from the row's
    // description, `caption` with %1 for the percentage.
    void setLevels(const QList<float> &levels);
    void setLevelCaption(const QString &caption);
    const QList<float> &levels() const { return mLevels; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followHeight();
    void describeLevels();

    EditGridView &mEditGrid;
    QList<float> mLevels;
    QString mLevelCaption = QStringLiteral("Level %1 %");
};

} // namespace editor
