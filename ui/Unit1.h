#pragma once

#include "miravesk/RuleTable.h"

#include <QMainWindow>

namespace miravesk {

// The built-in scheme and the scheme that recoding uses; they live as long as the process.
extern RuleTable DefaultRules;
extern RuleTable ActiveRules;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
};

} // namespace miravesk
