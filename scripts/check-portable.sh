#!/usr/bin/env bash
# The program builds for Windows and macOS as well: outside the platform layer (src/platform/) no
# source may include the headers of one system, call what only POSIX has, or name Linux's own
# paths. What the program needs of the system goes behind a function of src/platform/.
set -euo pipefail
cd "$(dirname "$0")/.."
patterns=(
    '#\s*include\s*<(unistd|fcntl|signal|pwd|grp|dlfcn|dirent|termios|poll|spawn|syslog|io|windows|direct)\.h>'
    '#\s*include\s*<(sys|linux|mach)/'
    '(^|[^.>:[:alnum:]_])(::)?(fork|vfork|execv|execvp|execl|execlp|waitpid|kill|getpid|getppid|getuid|geteuid|isatty|fileno|mkfifo|fsync|fdatasync|_commit|pipe|dup2|setsid|usleep|popen|pclose|readlink|realpath|mkstemp|symlink|chmod|chown|umask)\s*\('
    '"/(proc|sys|dev|etc|usr|tmp|var|home|run|opt)(/|")'
)
found=0
for pattern in "${patterns[@]}"; do
    if git ls-files -- 'src/*.cpp' 'src/*.h' ':!src/platform/**' | xargs grep -nEH -- "$pattern"; then
        found=1
    fi
done
if [ "$found" = 1 ]; then
    echo "Above: code of one operating system outside src/platform/; move it behind the platform layer." >&2
    exit 1
fi
echo "no system-specific code outside src/platform/"
