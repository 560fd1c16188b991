#pragma once

#include <QDialog>

namespace wq {

// Product name, version, and what happens to the files the program reads.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* owner);
};

} // namespace wq
