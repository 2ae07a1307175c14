#pragma once
// Makes file permissions bind this process even when it runs as root: a test that needs a file
// the process may write but not read takes away, for its own lifetime, the two capabilities that
// let root past read and search permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) from the
// effective set, and gives them back at the end. A process without them (a normal user) is left
// as it is.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class PermissionsBindingRoot
{
public:
    PermissionsBindingRoot()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = lowered[0].effective != saved_[0].effective && ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionsBindingRoot()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsBindingRoot(const PermissionsBindingRoot &) = delete;
    PermissionsBindingRoot &operator=(const PermissionsBindingRoot &) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

} // namespace testsupport
