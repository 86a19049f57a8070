#!/usr/bin/env python3
"""The zip for installing by hand, the same from every build of one commit: the entries in the
order given, each dated DATE (an RFC 2822 date, stored in UTC, as a zip keeps no zone), with
fixed permissions and nothing of the builder's files beyond their bytes (no access or change
times, no owner).

MakeZip.py ZIP DATE FOLDER NAME...
"""
import datetime
import email.utils
import os
import sys
import zipfile


def main(zip_path, date, folder, names):
    when = email.utils.parsedate_to_datetime(date).astimezone(datetime.timezone.utc)
    stamp = (when.year, when.month, when.day, when.hour, when.minute, when.second)
    with zipfile.ZipFile(zip_path + ".part", "w") as archive:
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.create_system = 3  # Unix: the permissions below mean what they say
            mode = 0o755 if name.endswith(".scr") else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)
    os.replace(zip_path + ".part", zip_path)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
