#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace editor {

// The glowshow type dialog: "Normal" (result 6), "Clublight" (7) or "Cancel" (2).
class TSForm : public QDialog {
    Q_OBJECT
public:
    enum Result { ResultCancel = 2, ResultNormal = 6, ResultClublight = 7 };
    // Wide enough for a line beside each kind's button.
    static constexpr int DesignedWidth = 460;
    static constexpr int DesignedHeight = 150;

    explicit TSForm(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    // What each kind is, in a line beside its button.
    QLabel *NormalHint;
    QLabel *ClublightHint;

    // Sizes the dialog for the captions it shows now, or when it is next shown.
    void fitToCaptions();
    void setVisible(bool visible) override;

protected:
    void reject() override; // the system menu's close counts as Cancel

private:
    void fit();

    bool mFitted = false;
};

} // namespace editor
