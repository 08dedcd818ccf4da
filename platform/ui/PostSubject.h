#pragma once

#include <QtGlobal>

// An object that posted window messages may name. A post never carries the object's
// address: it carries the object's serial number, which is looked up again when the message
// is handled; an object destroyed in between is no longer found and the message is dropped.
// Serial numbers are never reused. User-interface thread only.
class CPostSubject
{
public:
    CPostSubject();
    virtual ~CPostSubject();
    CPostSubject(const CPostSubject&);
    CPostSubject& operator=(const CPostSubject&);

    quint64 GetPostSerial() const { return m_nPostSerial; }
    // The live object of that serial number, or nullptr when it is gone.
    static CPostSubject* FromPostSerial(quint64 nSerial);

private:
    quint64 m_nPostSerial;
};
