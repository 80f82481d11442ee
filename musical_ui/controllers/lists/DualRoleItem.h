#pragma once

#include <QString>

// One row of a DualRoledListModel: a number and two texts. A derived item may compose
// the texts from fields of its own; the stored texts are then what setData changes.
class DualRoleItem {
public:
    virtual ~DualRoleItem() = default;

    virtual QString first() const;
    virtual QString second() const;

    int value() const { return value_; }
    void SetValue(int value) { value_ = value; }
    void SetFirst(const QString& first) { first_ = first; }
    void SetSecond(const QString& second) { second_ = second; }

private:
    QString first_;
    QString second_;
    int value_ = 0;
};
