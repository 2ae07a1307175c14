#pragma once
// Keeps a program to one copy per user: the first copy holds a lock on a file in the private
// runtime folder for as long as it runs; a second copy finds the lock taken and ends.
#include <QString>

namespace platform {

class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this is the only running copy (the lock is now held).
    bool isFirst() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform
