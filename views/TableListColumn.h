#pragma once

// The column ids of the resource-table list: a column id is the column's index in the
// hosted list, shown or not. User field n (0-19) has the id COLUMN_USER_FIELD + n.
class CTableListColumn
{
public:
    enum EColumn {
        COLUMN_NUMBER = 0,
        COLUMN_NAME = 1,
        COLUMN_CODE = 2,
        COLUMN_CATEGORY = 3,
        COLUMN_PRIORITY = 4,
        COLUMN_STATUS = 5,
        COLUMN_TEAM = 6,
        COLUMN_EMPLOYEE_ROLE = 7,
        COLUMN_MACHINE_ROLE = 8,
        COLUMN_PROJECT = 9,
        COLUMN_DURATION = 10,
        COLUMN_START_DATE_TIME = 11,
        COLUMN_START_DATE = 12,
        COLUMN_FINISH_DATE_TIME = 13,
        COLUMN_FINISH_DATE = 14,
        COLUMN_SHARE = 15,
        COLUMN_UTILIZATION = 16,
        COLUMN_UNIT = 17,
        COLUMN_RATE = 18,
        COLUMN_COUNT = 19,
        COLUMN_VOLUME = 20,
        COLUMN_VOLUME_DIFFERENCE = 21,
        COLUMN_RELATED_1 = 22,
        COLUMN_RELATED_2 = 23,
        COLUMN_COST = 24,
        COLUMN_BALANCE = 25,
        COLUMN_OVERLOAD = 26,
        COLUMN_CAPACITY = 27,
        COLUMN_TEXT = 28,
        COLUMN_USER_FIELD = 29,
    };
    static constexpr int nUserFields = 20;
    static constexpr int nColumns = COLUMN_USER_FIELD + nUserFields;
};
