#pragma once

// A plain integer column; the database's 0 reads as null, so a stored 0
// cannot be told from an absent value.
class DbInt
{
public:
    DbInt(int value);
    DbInt(DbInt const&) = default;
    DbInt& operator=(DbInt const&) = default;
    DbInt& operator=(int value);

    bool operator==(int value) const;

    bool null() const;
    void voidCol();

    operator int() const;
    // Lets a caller write the column in place.
    operator int&();
    DbInt* operator&();

private:
    int m_value;
};
