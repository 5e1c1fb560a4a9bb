#pragma once
// Splash window shown before the message loop runs; artwork drawn in code.
#include <QWidget>

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
};

// Artwork of the splash (also used for the two pictures).
class SplashArt : public QWidget {
    Q_OBJECT
public:
    enum Kind { Scene, Logo };
    SplashArt(const QString &name, Kind kind, QWidget *parent);
protected:
    void paintEvent(QPaintEvent *) override;
private:
    Kind m_kind;
};
