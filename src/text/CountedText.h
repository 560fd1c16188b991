#pragma once

#include <QString>
#include <QStringView>

namespace wq {

// A prefix followed by a count, for texts shown after every record read ("Total Waypoints: 12").
// The text is rewritten in place while nobody else holds it, so a reading whose progress goes
// nowhere (no window) allocates nothing per record; a label that keeps a copy gets a fresh one.
// Counting on by one, as readers do, steps the digits instead of writing them all again.
class CountedText {
public:
    explicit CountedText(QStringView prefix);
    const QString& withCount(int count);

private:
    bool countsOn(int count) const;
    void stepLastCount();
    void writeCount(int count);

    QString text_;
    qsizetype prefixLength_;
    int count_ = -1; // the count in text_; none yet when negative
};

} // namespace wq
