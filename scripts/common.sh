# Shared by ./run, ./test and ./bench: install what is missing, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_packages() {
    # shellcheck disable=SC2046
    install_list $(grep -v '^\s*#' "$ROOT/packages.txt" | grep -v '^\s*$')
}

# install_list PACKAGE...: installs those of the Debian packages that are missing.
install_list() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "error: these Debian packages are missing and neither root nor sudo is available to install them:" >&2
            echo "  ${missing[*]}" >&2
            echo "Install them with: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"; }; then
        echo "error: could not install the Debian packages: ${missing[*]}" >&2
        exit 1
    fi
}

# build DIR TYPE [cmake args...]
build() {
    local dir="$1" type="$2"
    shift 2
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}
