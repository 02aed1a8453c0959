#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

// The design-time settings of one control: named entries in the order they were written. An entry
// equal to its default is left out when writing; a missing entry reads as its default. Host windows
// hand a control exactly its design entries, e.g. PropertyBag{{"Style", 0}, {"ShowCheckbox", true}}.
class PropertyBag {
public:
    using Entry = std::pair<QString, QVariant>;

    PropertyBag() = default;
    PropertyBag(std::initializer_list<Entry> entries) : m_entries(entries) {}

    QVariant read(const QString& name, const QVariant& defaultValue) const
    {
        const Entry* entry = find(name);
        return entry ? entry->second : defaultValue;
    }

    // Writes (or replaces) the entry unless the value equals its default, in which case any
    // earlier entry of that name is dropped as well.
    void write(const QString& name, const QVariant& value, const QVariant& defaultValue)
    {
        std::erase_if(m_entries, [&](const Entry& entry) { return entry.first == name; });
        if (value != defaultValue)
            m_entries.emplace_back(name, value);
    }

    bool contains(const QString& name) const { return find(name) != nullptr; }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    const Entry* find(const QString& name) const
    {
        for (const Entry& entry : m_entries)
            if (entry.first == name)
                return &entry;
        return nullptr;
    }

    std::vector<Entry> m_entries;
};
