#include "formats/gpi/GpiParser.h"

#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiFormat.h"

#include <QtEndian>
#include <algorithm>
#include <optional>

namespace wq {

namespace {

using namespace gpi;

// Areas nest into a tree a few levels deep; a file nested deeper is not a real index.
constexpr int kMaxAreaDepth = 64;

struct Record {
    quint16 type = 0;
    quint16 flags = 0;
    qsizetype start = 0;
    qsizetype mainBegin = 0;
    qsizetype mainEnd = 0;
    qsizetype end = 0;
};

// A run of bytes inside the file that is read from its start to its end.
struct Span {
    qsizetype at;
    qsizetype end;

    qsizetype left() const { return end - at; }
};

class Parser {
public:
    Parser(QByteArrayView bytes, int maxPois) : data_(bytes), maxPois_(std::max(maxPois, 0)) {}

    GpiParseResult run()
    {
        GpiParseResult result;
        if (readFile() || overflowed_)
            result.pois = std::move(pois_);
        else
            result.problem = problem_;
        result.overflowed = overflowed_;
        result.codePage = codePage_ ? codePage_->number() : 0;
        return result;
    }

private:
    bool fail(const QString& problem)
    {
        if (problem_.isEmpty())
            problem_ = problem;
        return false;
    }

    bool sizesWrong(qsizetype at)
    {
        return fail(QStringLiteral("Its record sizes do not add up at byte %1.").arg(at));
    }

    quint8 u8(qsizetype at) const { return quint8(data_[at]); }
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(data_.data() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(data_.data() + at); }
    qint32 i32(qsizetype at) const { return qFromLittleEndian<qint32>(data_.data() + at); }

    // The record at span.at, which must lie wholly inside the span; the span moves past it.
    std::optional<Record> nextRecord(Span& span)
    {
        Record r;
        r.start = span.at;
        r.type = span.left() >= 2 ? u16(span.at) : 0;
        r.flags = span.left() >= 4 ? u16(span.at + 2) : 0;
        const int header = r.flags & kHasMainSize ? kLongHeaderSize : kShortHeaderSize;
        if (span.left() < header || u32(span.at + 4) > quint64(span.left() - header)) {
            // Only the file's own records can reach past its end; a nested one that overruns
            // its enclosing record contradicts that record's size.
            if (span.end == data_.size())
                fail(QStringLiteral("The file is cut short, or a size in it is wrong: the record "
                                    "at byte %1 reaches past the end of the file.")
                         .arg(span.at));
            else
                sizesWrong(span.at);
            return std::nullopt;
        }
        const quint32 size = u32(span.at + 4);
        r.mainBegin = span.at + header;
        r.end = r.mainBegin + qsizetype(size);
        const quint32 mainSize = r.flags & kHasMainSize ? u32(span.at + 8) : size;
        if (mainSize > size) {
            sizesWrong(span.at);
            return std::nullopt;
        }
        r.mainEnd = r.mainBegin + qsizetype(mainSize);
        span.at = r.end;
        return r;
    }

    bool readFile()
    {
        Span file{0, data_.size()};
        if (!header1(file) || !header2(file))
            return false;
        while (true) {
            if (file.left() == 0)
                return fail(QStringLiteral("The file is cut short: its end record is missing."));
            const std::optional<Record> r = nextRecord(file);
            if (!r)
                return false;
            if (r->type == kEnd)
                return true;
            if (r->type == kPoiGroup && !group(*r))
                return false;
        }
    }

    bool notGpi()
    {
        return fail(QStringLiteral("It is not a Garmin POI file."));
    }

    // "GRMREC" and two version digits start the first record's body, whichever version.
    bool header1(Span& file)
    {
        if (file.left() < kShortHeaderSize || u16(0) != kHeader1)
            return notGpi();
        const qsizetype body = u16(2) & kHasMainSize ? kLongHeaderSize : kShortHeaderSize;
        if (data_.size() < body + 14 || data_.sliced(body, 6) != "GRMREC")
            return notGpi();
        const std::optional<Record> r = nextRecord(file);
        if (!r)
            return false;
        if (r->mainEnd - r->mainBegin < 14)
            return notGpi();
        // Bit 2 of the flags byte and the byte after it mark a scrambled body.
        if ((u8(r->mainBegin + 12) & 0x04) != 0 || u8(r->mainBegin + 13) != 0)
            return fail(QStringLiteral("It is encrypted or obfuscated, which this program cannot read."));
        return true;
    }

    bool header2(Span& file)
    {
        if (file.left() < kShortHeaderSize)
            return fail(QStringLiteral("The file is cut short after its first record."));
        if (u16(file.at) != kHeader2)
            return notGpi();
        const std::optional<Record> r = nextRecord(file);
        if (!r)
            return false;
        if (r->mainEnd - r->mainBegin < 10 || data_.sliced(r->mainBegin, 3) != "POI")
            return notGpi();
        const quint16 number = u16(r->mainBegin + 8);
        codePage_ = GpiCodePage::forNumber(number);
        if (!codePage_)
            return fail(QStringLiteral("Its texts are in code page %1, which this program cannot "
                                       "read; the file may be encrypted.")
                            .arg(number));
        return true;
    }

    // The records of a part, which they must fill exactly.
    template <typename Handle>
    bool records(Span part, Handle&& handle)
    {
        while (part.left() > 0) {
            const std::optional<Record> r = nextRecord(part);
            if (!r || !handle(*r))
                return false;
        }
        return true;
    }

    bool skip(const Record&) { return true; }

    bool group(const Record& g)
    {
        Span main{g.mainBegin, g.mainEnd};
        QString name;
        if (!localisedString(main, name))
            return false;
        const auto areas = [this](const Record& r) { return r.type == kArea ? area(r, 1) : skip(r); };
        // Categories, bitmaps and media in the extra part only need to fit.
        return records(main, areas)
               && records(Span{g.mainEnd, g.end}, [this](const Record& r) { return skip(r); });
    }

    bool area(const Record& a, int depth)
    {
        if (depth > kMaxAreaDepth)
            return fail(QStringLiteral("Its areas are nested more than %1 deep.").arg(kMaxAreaDepth));
        if (a.mainEnd - a.mainBegin < 16)
            return sizesWrong(a.start);
        return records(Span{a.mainEnd, a.end}, [this, depth](const Record& r) {
            if (r.type == kWaypoint)
                return waypoint(r);
            if (r.type == kArea)
                return area(r, depth + 1);
            return skip(r);
        });
    }

    bool waypoint(const Record& w)
    {
        // Stopping here ends the reading as a failure would, only without a problem.
        if (pois_.size() >= std::size_t(maxPois_)) {
            overflowed_ = true;
            return false;
        }
        Span main{w.mainBegin, w.mainEnd};
        if (main.left() < 10)
            return sizesWrong(w.start);
        GpiPoi poi;
        poi.latitude = i32(main.at);
        poi.longitude = i32(main.at + 4);
        const quint16 flagBytes = u16(main.at + 8);
        main.at += 10;
        if (main.left() < flagBytes)
            return sizesWrong(w.start);
        main.at += flagBytes;
        if (!localisedString(main, poi.name))
            return false;
        const bool read = records(Span{w.mainEnd, w.end}, [this, &poi](const Record& r) {
            return waypointPart(r, poi);
        });
        if (read)
            pois_.push_back(std::move(poi));
        return read;
    }

    bool waypointPart(const Record& r, GpiPoi& poi)
    {
        Span body{r.mainBegin, r.end};
        switch (r.type) {
        case kAlert:
            if (body.left() < 4)
                return sizesWrong(r.start);
            poi.proximity = u16(body.at);
            poi.speed = u16(body.at + 2);
            return true;
        case kComment:
            return localisedString(body, poi.comment);
        case kAddress:
            return address(body, poi);
        case kContact:
            return contact(body, poi);
        case kDescription:
            return description(body, poi);
        default:
            return skip(r);
        }
    }

    bool address(Span body, GpiPoi& poi)
    {
        if (body.left() < 2)
            return sizesWrong(body.at);
        const quint16 mask = u16(body.at);
        body.at += 2;
        struct Field {
            AddressField bit;
            QString& value;
        };
        const Field fields[] = {{kCity, poi.city},       {kCountry, poi.country},
                                {kState, poi.state},     {kPostalCode, poi.postalCode},
                                {kStreet, poi.street},   {kHouseNumber, poi.houseNumber}};
        for (const Field& f : fields) {
            if (!(mask & f.bit))
                continue;
            const bool plain = f.bit == kPostalCode || f.bit == kHouseNumber;
            if (!(plain ? plainString(body, f.value) : localisedString(body, f.value)))
                return false;
        }
        return true;
    }

    bool contact(Span body, GpiPoi& poi)
    {
        if (body.left() < 2)
            return sizesWrong(body.at);
        const quint16 mask = u16(body.at);
        body.at += 2;
        QString* fields[] = {&poi.phone, &poi.phone2, &poi.fax, &poi.email, &poi.web};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if ((mask & (1u << i)) && !plainString(body, *fields[i]))
                return false;
        }
        return true;
    }

    bool description(Span body, GpiPoi& poi)
    {
        if (body.left() < 1)
            return sizesWrong(body.at);
        const quint8 flags = u8(body.at);
        body.at += 1;
        if (flags & 0x01)
            return localisedString(body, poi.description);
        if (flags & 0x02)
            return plainString(body, poi.description);
        return true;
    }

    // A u16 byte count and the bytes.
    bool plainString(Span& span, QString& text)
    {
        if (span.left() < 2 || u16(span.at) > span.left() - 2)
            return sizesWrong(span.at);
        const quint16 length = u16(span.at);
        text = codePage_->decode(data_.sliced(span.at + 2, length));
        span.at += 2 + length;
        return true;
    }

    // A u32 byte count, then entries of a two-letter language code and a plain string that
    // fill it exactly. The English entry when there is one, otherwise the first.
    bool localisedString(Span& span, QString& text)
    {
        if (span.left() < 4 || u32(span.at) > quint64(span.left() - 4))
            return sizesWrong(span.at);
        Span entries{span.at + 4, span.at + 4 + qsizetype(u32(span.at))};
        span.at = entries.end;
        std::optional<QString> first;
        std::optional<QString> english;
        while (entries.left() > 0) {
            if (entries.left() < 2)
                return sizesWrong(entries.at);
            const bool isEnglish = data_.sliced(entries.at, 2) == "EN";
            entries.at += 2;
            QString entry;
            if (!plainString(entries, entry))
                return false;
            if (isEnglish && !english)
                english = std::move(entry);
            else if (!first)
                first = std::move(entry);
        }
        text = english ? *english : first.value_or(QString());
        return true;
    }

    QByteArrayView data_;
    const int maxPois_;
    std::optional<GpiCodePage> codePage_;
    std::vector<GpiPoi> pois_;
    bool overflowed_ = false;
    QString problem_;
};

} // namespace

GpiParseResult parseGpi(QByteArrayView bytes, int maxPois)
{
    return Parser(bytes, maxPois).run();
}

} // namespace wq
