#pragma once

#include <climits>

// The id of a database row, as every id field of the records carries it.
class DbId
{
public:
    static constexpr int m_NullId = INT_MIN;
    // The parent of a message that answers no other; one above the null id
    // so that it is never taken for an absent field.
    static constexpr int m_RootId = INT_MIN + 1;

    DbId(int id);
    DbId(DbId const&) = default;
    DbId& operator=(DbId const&) = default;
    DbId& operator=(int id);

    bool operator==(int id) const;
    bool operator!=(int id) const;

    bool null() const;
    void voidCol();

    operator int() const;
    DbId* operator&();

private:
    int m_id;
};
